#!/usr/bin/env bash
# Takes the main window of each course set (romaji, kana, alphabet) at device-pixel ratios 1
# and 2, with the hands shown: a position course started, its first key's fingers shown.
#   docs/screens/take_screens.sh <build dir> <output folder> <name prefix>
source "$(dirname "$0")/../../tests/app/e2e_lib.sh"
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
prefix=$3
E2E_SCREEN=2600x1800x24
e2e_setup "$build"
keys=$build/tools/xtest/keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

# Keycodes: Alt 64, P 33, O 32, Return 36, Right 114, Up 111, space 65, Escape 9.
position_course_shot() { # <file>
  local main seen
  main=$(e2e_wait_window '^Keyrova' 20) || fail "no main window"
  e2e_focus "$main"
  sleep 1
  seen=$(e2e_log_lines)
  e2e_open_menu 64+ 33 64-
  "$keys" 114 sleep:300 36
  local box
  box=$(e2e_wait_window '^Keyrova$' 3 2> /dev/null) || {
    "$keys" 36
    box=$(e2e_wait_window '^Keyrova$' 10) || fail "no start message for $1"
  }
  e2e_focus "$box"
  "$keys" 65
  e2e_wait_log '^(line|key) ' "$seen" 15 > /dev/null || fail "no question for $1"
  sleep 3
  # In the finger-move phase the fingers have moved by now; else the space bar shows them.
  e2e_log_since 'key ' "$seen" | grep -q . || "$keys" 65
  sleep 1
  e2e_screenshot "$1" "$main"
  kill -s TERM "$E2E_APP"
  e2e_wait_exit 10 || fail "the program did not end after $1"
}

choose_set() { # <ups in the course-kind window> <title regex>
  local main
  main=$(e2e_wait_window '^Keyrova' 20)
  e2e_focus "$main"
  e2e_open_menu 64+ 32 64-
  "$keys" 36
  e2e_focus "$(e2e_wait_window 'ローマ字練習か' 10)"
  for _ in $(seq "$1"); do "$keys" 111; done
  "$keys" 65 36
  sleep 1.5
  for id in $(xdotool search --onlyvisible --name 'メッセージ' 2> /dev/null); do
    e2e_focus "$id"; "$keys" 9
  done
  e2e_wait_window "$2" 10 > /dev/null || fail "the set $2 was not chosen"
  kill -s TERM "$E2E_APP"
  e2e_wait_exit 10 || fail "the program did not end"
}

e2e_first_run_ken
kill -s TERM "$E2E_APP"
e2e_wait_exit 10 || fail "the program did not end after the first run"
for set in romaji kana alphabet; do
  case $set in
    kana) e2e_start; choose_set 1 'かな入力' ;;
    alphabet) e2e_start; choose_set 1 'Alphabet' ;;
  esac
  for ratio in 1 2; do
    QT_SCALE_FACTOR=$ratio e2e_start
    position_course_shot "$out/$prefix-$set-${ratio}x.png"
  done
done
echo "screens: taken"
