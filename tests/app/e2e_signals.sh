#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: SIGTERM at the result window and at
# the no-miss message of a clean "Speed Up(&S)" -> "ABC(&J)" pass ends the program with its
# exit save, opening nothing more (no graph, no message, no menu); the next start works (no
# "already running"). SIGINT (Ctrl+C in the terminal that started it) is the normal close too.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
data=$XDG_CONFIG_HOME/Keyrova

e2e_first_run_alphabet # the course set chosen lives in memory until the exit save

# "Speed Up" -> "ABC" typed cleanly, a key every `pause` ms. Keycodes: Alt 64, S 39, Down 116,
# Return 36; a..z , . on the JIS keyboard.
type_abc() { # <pause ms>
  e2e_open_menu 64+ 39 64-
  "$keys" 116 36
  e2e_start_course
  for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
    "$keys" "$code" "sleep:$1"
  done
}

# Sends the signal and waits until the program has ended, failing if any window of it
# opens meanwhile (the progress graph, a message, a menu); the exit save must have replaced
# Keyrova.dat.
signal_and_wait() { # <signal> <where>
  local saved before id deadline=$((SECONDS + 20))
  saved=$(stat -c '%i %.9Y' "$data/Keyrova.dat")
  before=$(xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null || true)
  kill -s "$1" "$E2E_APP"
  while kill -0 "$E2E_APP" 2> /dev/null; do
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null || true); do
      echo "$before" | grep -qx "$id" \
        || fail "SIG$1 at $2 opened '$(xdotool getwindowname "$id" 2> /dev/null)'"
    done
    [ $SECONDS -lt $deadline ] || fail "SIG$1 at $2 did not end the program"
    sleep 0.05
  done
  e2e_wait_exit 1
  [ "$E2E_STATUS" = 0 ] || fail "SIG$1 at $2 ended the program with status $E2E_STATUS"
  [ "$(stat -c '%i %.9Y' "$data/Keyrova.dat")" != "$saved" ] || fail "SIG$1 at $2: no exit save"
}

# The next start shows the main window with the alphabet set (saved by the exit save), not
# the message of a copy already running.
start_again() {
  e2e_start
  main=$(e2e_wait_window 'Alphabet' 20) || fail "the start after SIG$1 did not show the main window"
  e2e_focus "$main"
}

# A first trial is a personal best: the result window opens.
type_abc 60
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window for a first trial"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT-result.png"
signal_and_wait TERM "the result window"
start_again TERM

# A slower trial beats no best: the no-miss message comes at once.
type_abc 150
box=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after a clean pass"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT-no-miss.png"
signal_and_wait TERM "the no-miss message"
start_again TERM

signal_and_wait INT "the main window"
start_again INT
echo "e2e signals: passed"
