#!/usr/bin/env bash
# The installed program under Xvfb with physical keys (XTest keycodes, whatever the
# layout): switch to the alphabet set, open "SFHK;(&J)" by keyboard, start it with the
# space bar, type its question through every pass, and see its menu come back.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

e2e_first_run_alphabet

# Keycodes: Alt 64, P 33, Return 36, Right 114, space 65.
e2e_open_menu 64+ 33 64-                                    # Key Position
e2e_open_menu 114                                           # -> Home keys
"$keys" 36                                                  # -> SFHK
e2e_focus "$(e2e_wait_window '^Keyrova$' 10)"
"$keys" 65                                                  # the start message
e2e_wait_window 'Home Key  SFHK' 10 > /dev/null || fail "the course did not start"

keycode() { case $1 in S) echo 39 ;; F) echo 41 ;; H) echo 43 ;; K) echo 45 ;; esac; }
# Finger-move passes: each character appears on its key top once the fingers have moved.
seen=0
for _ in 1 2 3 4 5 6 7 8; do
  key=$(e2e_wait_log '^key [SFHK]$' "$seen") || fail "no key-top character appeared"
  seen=$(e2e_log_lines)
  "$keys" "$(keycode "${key#key }")"
done
# The space-bar-advice pass shows the line itself.
line=$(e2e_wait_log '^line [SFHK]{4}$' "$seen") || fail "no question line was drawn for the space-bar pass"
line=${line#line }
for ((i = 0; i < ${#line}; i++)); do
  "$keys" "$(keycode "${line:i:1}")" sleep:80
done
e2e_wait_log '^message 位置の練習が終わりました。' "$seen" > /dev/null || fail "no summary at the course's end"
e2e_wait_window '^Keyrova$' 10 > /dev/null || fail "the summary is not on the screen"
[ -n "${E2E_SUMMARY_SHOT:-}" ] && e2e_screenshot "$E2E_SUMMARY_SHOT"
"$keys" 36                                                  # its OK
e2e_wait_windows 3 10 || fail "the course's menu did not open again ($(e2e_windows) windows)"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT"
echo "e2e position course: passed"
