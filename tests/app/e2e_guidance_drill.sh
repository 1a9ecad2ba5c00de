#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: the basic guidance runs by itself
# from the start (its clock sped up by the test hook), reaches the drill, and answers the
# keys U, J, R and F; a clean round ends with the arrow to the menu bar.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
export KEYROVA_GUIDANCE_SPEEDUP=20

e2e_first_run_ken # a new member practises romaji; the guidance starts with the window

# Waits until the guidance has shown a text containing $1.
wait_guidance() { # <text> [seconds]
  local deadline=$((SECONDS + ${2:-20}))
  while [ $SECONDS -lt $deadline ]; do
    grep -qF "guidance " "$KEYROVA_QUESTION_LOG" 2> /dev/null \
      && grep -F "guidance " "$KEYROVA_QUESTION_LOG" | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "the guidance never showed '$1'; it showed:" >&2
  grep -F "guidance " "$KEYROVA_QUESTION_LOG" >&2 || true
  return 1
}

wait_guidance "身に付けましょう。" 20 || fail "the demonstration did not start"
[ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/guidance-demo.png" "$main"
wait_guidance "キーボードに指を置いてください。" 30 || fail "the home keys were not explained"
sleep 0.3
[ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/guidance-home-keys.png" "$main"
wait_guidance "卵を持つように指を曲げて、" 30 || fail "the finger shape was not explained"
sleep 0.2
[ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/guidance-finger-shape.png" "$main"
wait_guidance "Ｕ のキーを打ってみましょう。" 30 || fail "the drill was not announced"

# The drill shows each key it asks for on the key top (its finger animation does not speed
# up); waiting for it keeps the test in step on a busy machine.
log_lines() { wc -l < "$KEYROVA_QUESTION_LOG"; }
wait_key() { # <letter> <after log line>
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    tail -n +"$(($2 + 1))" "$KEYROVA_QUESTION_LOG" | grep -qx "key $1" && return 0
    sleep 0.05
  done
  return 1
}
xdotool windowfocus --sync "$main" 2> /dev/null || true
seen=0
# Keycodes: u 30, j 44, r 27, f 41.
for letter_code in U:30 J:44 R:27 F:41; do
  wait_key "${letter_code%:*}" "$seen" || fail "the drill did not ask for ${letter_code%:*}"
  seen=$(log_lines)
  "$keys" "${letter_code#*:}" sleep:100
  if [ "${letter_code%:*}" = U ]; then
    wait_guidance "正解です。指はホームポジションに戻していますか。" 5 || fail "U was not answered"
  fi
done
wait_guidance "ローマ字入門メニューが出ます。" 10 || fail "the clean round did not end with the menu invitation"
sleep 0.3
[ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/guidance-drill-arrow.png" "$main"
echo "e2e guidance drill: passed"
