#!/usr/bin/env bash
# Takes the screenshots of the help pages from the installed program under a private Xvfb:
#   resources/help/take_screenshots.sh <build dir> [<output folder>]
# (after a complete build; the output defaults to <build dir>/resources/help/images).
# Each picture is named after the page it belongs to. Windows are reached with the keys a
# learner would press, and every window is recognised by its title before it is taken.
source "$(dirname "$0")/../../tests/app/e2e_lib.sh"
build=$(cd "$1" && pwd)
out=${2:-$build/resources/help/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
e2e_setup "$build"
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

shot_window() { # <name> <window id>
  sleep 0.8
  import -window "$2" "$out/$1.png" || fail "could not take $1"
}

# The main window with its open menu below it, cut from the whole screen.
shot_menu() { # <name> <access letter>
  xdotool windowfocus --sync "$main" 2> /dev/null || true
  xdotool key --delay 80 "alt+$2"
  sleep 0.8
  local X Y WIDTH HEIGHT WINDOW SCREEN id left=99999 top=99999 right=0 bottom=0
  local screen_width
  screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1) # the root window is left out
  for id in $(xdotool search --onlyvisible --pid "$E2E_APP" --name '' 2> /dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ -n "${SHOTS_DEBUG:-}" ] && echo "$1: window $id $(xdotool getwindowname "$id") ${WIDTH}x$HEIGHT+$X+$Y" >&2
    [ "$WIDTH" -gt 1 ] && [ "$HEIGHT" -gt 1 ] && [ "$WIDTH" -lt "$screen_width" ] || continue
    left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
    right=$((X + WIDTH > right ? X + WIDTH : right)) bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
  done
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out/$1.png" \
    || fail "could not take $1"
  xdotool key --delay 80 Escape Escape
}

# Escape in every window but the main one (there is no window manager to ask which is active).
close_dialogs() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$E2E_APP" --name '.' 2> /dev/null); do
    [ "$id" = "$main" ] && continue
    xdotool windowfocus --sync "$id" 2> /dev/null && xdotool key --delay 80 Escape
  done
  sleep 0.3
}

# A switch of the course set may ask a question (kana: the right-hand one-shift position);
# Escape answers no.
decline_messages() {
  local id
  sleep 1.5
  for id in $(xdotool search --onlyvisible --name 'メッセージ' 2> /dev/null); do
    xdotool windowfocus --sync "$id" 2> /dev/null && xdotool key --delay 80 Escape
  done
  sleep 0.5
}

close_menus() {
  sleep 0.6
  xdotool windowfocus --sync "$main" 2> /dev/null || true
  xdotool key --delay 80 Escape Escape Escape
  sleep 0.3
}

# Opens the options menu item that shows a window with this title: tries the items from the
# top, closing any other window that opens, so added or hidden items need no change here.
open_option() { # <title regex>
  local downs id other
  for downs in $(seq 0 11); do
    close_menus
    xdotool key --delay 80 alt+o
    sleep 0.4
    for _ in $(seq "$downs"); do xdotool key --delay 60 Down; done
    xdotool key --delay 80 Return
    sleep 1
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ -n "${SHOTS_DEBUG:-}" ] && { echo "after $downs downs:"; xdotool search --onlyvisible --name '.' getwindowname %@; import -window root "$out/debug-$downs.png"; } >&2
    close_dialogs
  done
  fail "no options item opens '$1'"
}

e2e_start
dialog=$(e2e_wait_window 'お名前の登録' 20)
shot_window name_entry "$dialog"
xdotool windowfocus --sync "$dialog" 2> /dev/null || true
xdotool type --delay 30 "Hanako"
xdotool key --delay 50 Return
xdotool windowfocus --sync "$(e2e_wait_window '利用者名登録' 10)" 2> /dev/null || true
xdotool key --delay 50 Return
main=$(e2e_wait_window 'Keyrova' 20)
sleep 1.5
shot_window main_window "$main"

# The romaji set, which a new member starts with. For half a minute after the start the
# guidance's demonstration moves the fingers; the menus are taken once it has ended and the
# window stands still with the explanation of the basic practice.
e2e_wait_log '^guidance 基礎練習で' 0 90 > /dev/null || fail "the guidance did not reach its explanation"
shot_menu menu_end x
shot_menu menu_romaji_intro r
shot_menu menu_romaji_position p
shot_menu menu_romaji_speedup s
shot_menu menu_options o
window=$(open_option 'ローマ字／かな対応表変更')
shot_window romaji_spelling "$window"
close_dialogs
window=$(open_option 'ホームポジションの選択')
shot_window home_position "$window"
close_dialogs

# The kana and alphabet sets, chosen in the course-kind window (options: alphabet, kana, romaji).
window=$(open_option 'ローマ字練習か')
shot_window course_kind "$window"
xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key --delay 100 Up space Return
decline_messages
e2e_wait_window 'かな入力' 10 > /dev/null || fail "the kana set was not chosen"
close_menus
shot_menu menu_kana_position p
shot_menu menu_kana_speedup s
window=$(open_option 'ローマ字練習か')
xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key --delay 100 Up space Return
decline_messages
e2e_wait_window 'Alphabet' 10 > /dev/null || fail "the alphabet set was not chosen"
close_menus
shot_menu menu_alphabet_position p
shot_menu menu_alphabet_speedup s

# The alphabet course ABC typed with physical keys (XTest keycodes of the JIS keyboard: Alt 64,
# S 39, Down 116, Return 36, space 65) up to its progress graph, which is closed.
keys=$build/tools/xtest/keyrova-xtest-keys
prepared=$build/tests/desktop/keyrova-prepared-home
[ -x "$keys" ] || fail "keyrova-xtest-keys is not built"
[ -x "$prepared" ] || fail "keyrova-prepared-home is not built"
type_abc_course() {
  close_menus
  "$keys" 64+ 39 64- sleep:600 116 sleep:200 36 sleep:500 # Speed Up -> ABC
  xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
  "$keys" 65 sleep:500 # the start message
  for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
    "$keys" "$code" sleep:60 # a..z , .
  done
}
type_abc_course
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window"
shot_window result "$result"
xdotool windowfocus --sync "$result" 2> /dev/null || true
"$keys" 65 sleep:500
box=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after the pass"
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 36 sleep:500
graph=$(e2e_wait_window '^Keyrova    Hanako' 10) || fail "no progress graph"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:500
e2e_wait_gone '^Keyrova    Hanako' || fail "the progress graph did not close"

# The program ended as a session ends it (SIGTERM saves everything); the member is given a
# month of earlier trials of the course and a few weak keys, and the program starts again.
kill -s TERM "$E2E_APP"
e2e_wait_exit 20 || fail "the program did not end on SIGTERM"
records=$E2E_RECORDS
"$prepared" --history "$records" 24 || fail "could not give the member a history"
figures=$records/KeyFigures0.txt
[ -f "$figures" ] || printf 'KeyrovaKeyFigures 1\r\n' > "$figures"
# <course set> <key> <strokes> <misses> <timed strokes> <ms>: Q, P, Z, X, B and - (alphabet).
printf '0 %s\r\n' "14 60 15 58 52200" "23 60 11 58 49300" "38 60 9 58 46400" \
  "39 60 6 58 40600" "42 60 4 58 37700" "11 30 6 29 31900" >> "$figures"
e2e_start
main=$(e2e_wait_window 'Keyrova' 20)
sleep 1.5

# A new best shows the result window before the message; either way the message comes.
type_abc_course
deadline=$((SECONDS + 10)) box=
until box=$(xdotool search --onlyvisible --name '^Keyrova$' 2> /dev/null | head -n 1) && [ -n "$box" ]; do
  if result=$(xdotool search --onlyvisible --name '成  績  発  表' 2> /dev/null | head -n 1) && [ -n "$result" ]; then
    xdotool windowfocus --sync "$result" 2> /dev/null || true
    "$keys" 65 sleep:500
  fi
  [ $SECONDS -ge $deadline ] && fail "no message after the pass"
  sleep 0.2
done
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 36 sleep:500
graph=$(e2e_wait_window '^Keyrova    Hanako' 10) || fail "no progress graph"
# The listing's text made larger with its size bar ("文字の大きさ"), a click each step.
eval "$(xdotool getwindowgeometry --shell "$graph")"
xdotool mousemove --window "$graph" $((WIDTH - 80)) 12
for _ in 1 2 3 4; do xdotool click 1; sleep 0.2; done
xdotool mousemove --window "$graph" $((WIDTH / 2)) $((HEIGHT / 2))
shot_window graph "$graph"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:500
e2e_wait_gone '^Keyrova    Hanako' || fail "the progress graph did not close"

# The weak-key items by their access letters: trying the items in turn would start the
# weak-key drill, which comes before the chart.
open_option_by_letter() { # <access letter> <title regex>
  close_menus
  xdotool key --delay 80 alt+o
  sleep 0.4
  xdotool key --delay 80 "$1"
  e2e_wait_window "$2" 10 || fail "options, $1 did not open '$2'"
}
window=$(open_option_by_letter g '^成績グラフ$')
shot_window chart "$window"
close_dialogs
window=$(open_option_by_letter w '^苦手キー$')
shot_window weak_keys "$window"
close_dialogs
# The weak-key drill: its question, made of the weakest keys, in the main window.
open_option_by_letter d '苦手キー練習' > /dev/null
"$keys" 65 sleep:800 # the start message
shot_window weak_key_drill "$main"

ls "$out"
