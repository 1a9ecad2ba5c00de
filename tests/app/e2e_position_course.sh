#!/usr/bin/env bash
# The installed program under Xvfb with physical keys (XTest keycodes, whatever the
# layout): switch to the alphabet set, open "SFHK;(&J)" by keyboard, start it with the
# space bar, type its question through every pass, and see its menu come back.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

e2e_first_run_alphabet

# Keycodes: Alt 64, P 33, S 39, Return 36, Down 116, Right 114, space 65.
"$keys" 64+ 33 64- sleep:600 114 sleep:600 36 sleep:500   # Key Position -> Home keys -> SFHK
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:500                                        # the start message
xdotool search --onlyvisible --name 'Home Key  SFHK' > /dev/null || fail "the course did not start"

keycode() { case $1 in S) echo 39 ;; F) echo 41 ;; H) echo 43 ;; K) echo 45 ;; esac; }
log_lines() { wc -l < "$KEYROVA_QUESTION_LOG" 2> /dev/null || echo 0; }
# Waits for the next key-top character after log line $1 and prints it.
next_key() {
  local deadline=$((SECONDS + 10)) key
  while [ $SECONDS -lt $deadline ]; do
    key=$(tail -n +"$(($1 + 1))" "$KEYROVA_QUESTION_LOG" 2> /dev/null | grep -E '^key [SFHK]$' | tail -n 1 || true)
    [ -n "$key" ] && { echo "${key#key }"; return 0; }
    sleep 0.05
  done
  return 1
}
# Finger-move passes: each character appears on its key top once the fingers have moved.
seen=0
for _ in 1 2 3 4 5 6 7 8; do
  key=$(next_key "$seen") || fail "no key-top character appeared"
  seen=$(log_lines)
  "$keys" "$(keycode "$key")" sleep:50
done
# The space-bar-advice pass shows the line itself.
sleep 0.5
line=$(grep -E '^line [SFHK]{4}$' "$KEYROVA_QUESTION_LOG" | tail -n 1 || true)
[ -n "$line" ] || fail "no question line was drawn for the space-bar pass"
line=${line#line }
for ((i = 0; i < ${#line}; i++)); do
  "$keys" "$(keycode "${line:i:1}")" sleep:80
done
sleep 1
windows=$(xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null | wc -l)
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT"
[ "$windows" -ge 3 ] || fail "the course's menu did not open again ($windows windows)"
echo "e2e position course: passed"
