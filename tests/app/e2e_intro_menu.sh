#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: a romaji beginner opens the
# introductory menu, starts "あ行" with the space bar (no start message), types it cleanly
# through both passes, and the menu opens again with the recommendation moving to "あ行２".
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

e2e_first_run_ken

# Keycodes: Alt 64, R 27, Down 116, Return 36, space 65; a 38, i 31, u 30, e 26, o 32.
"$keys" 64+ 27 64- sleep:600 116 sleep:300 36 sleep:500 # ローマ字入門 -> メニュー表示
menu=$(e2e_wait_window 'ローマ字　基本　メニュー' 10) || fail "the introductory menu did not open"
[ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/intro-menu-first.png"
xdotool windowfocus --sync "$menu" 2> /dev/null || true
started=$(wc -l < "$KEYROVA_QUESTION_LOG")
"$keys" 65 sleep:800 # the space bar on "あ行"
xdotool search --onlyvisible --name 'AIUEO' > /dev/null || fail "あ行 did not start"
if xdotool search --onlyvisible --name '^Keyrova$' > /dev/null 2>&1; then
  fail "the start message appeared although the course was chosen with the space bar"
fi
xdotool windowfocus --sync "$main" 2> /dev/null || true

code() { case $1 in a|A) echo 38 ;; i|I) echo 31 ;; u|U) echo 30 ;; e|E) echo 26 ;; o|O) echo 32 ;; esac; }
log_lines() { wc -l < "$KEYROVA_QUESTION_LOG" 2> /dev/null || echo 0; }
next_key() { # the next key-top letter after log line $1
  local deadline=$((SECONDS + 10)) key
  while [ $SECONDS -lt $deadline ]; do
    key=$(tail -n +"$(($1 + 1))" "$KEYROVA_QUESTION_LOG" 2> /dev/null | grep -iE '^key [aiueo]$' | tail -n 1 || true)
    [ -n "$key" ] && { echo "${key#key }"; return 0; }
    sleep 0.05
  done
  return 1
}
# The member's pattern "FFS": two finger-move passes, where each letter appears on its key
# top once the fingers have moved, then the space-bar-advice pass.
seen=$started
for _ in $(seq 20); do
  key=$(next_key "$seen") || fail "no key-top letter appeared"
  seen=$(log_lines)
  "$keys" "$(code "$key")" sleep:50
done
# The space-bar-advice pass: the same syllables again.
sleep 0.8
for s in a i u e o o e u i a; do
  "$keys" "$(code $s)" sleep:120
done

menu=$(e2e_wait_window 'ローマ字　基本　メニュー' 10) || fail "the menu did not open again after the course"
sleep 2 # four blink ticks of 300 ms move the recommendation
[ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/intro-menu-recommended.png"
grep -qx "intro-menu frame 1 red" "$KEYROVA_QUESTION_LOG" \
  || { cat "$KEYROVA_QUESTION_LOG" | tail -30 >&2; fail "the recommendation did not move to あ行２"; }
echo "e2e introductory menu: passed"
