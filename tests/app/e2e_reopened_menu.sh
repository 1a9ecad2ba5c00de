#!/usr/bin/env bash
# The menu the program reopens after a course, with physical keys, under the bare X server or
# (third argument "openbox") under a window manager. "ABC(&J)" typed cleanly three times:
# - after the first pass the Speed Up menu is open again with ABC highlighted; no notice of
#   another application appears while it is open; the pointer moved over the window, off the
#   menu, leaves the highlight, and Enter repeats the course;
# - after the second pass, Esc on the reopened menu, then Alt+S, Down, Enter start the course
#   again, and every letter of it reaches the lesson ("h" is the help menu's access letter);
# - Strok.dat holds three clean records.
source "$(dirname "$0")/e2e_lib.sh"
if [ "${3:-}" = openbox ] && ! command -v openbox > /dev/null; then
  echo "openbox is not installed"
  exit 77
fi
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

if [ "${3:-}" = openbox ]; then
  openbox > "$E2E_ROOT/openbox.log" 2>&1 &
  for _ in $(seq 100); do # ready once it names itself on the root window
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
fi

e2e_first_run_alphabet

# Keycodes: Alt 64, S 39, Return 36, Down 116, Esc 9, space 65; a..z , . on the JIS keyboard.
abc_line="38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60"
type_abc() {
  e2e_wait_window 'Speed Up   ABC' 10 > /dev/null || fail "the course did not start"
  local code
  for code in $abc_line; do
    "$keys" "$code" sleep:60
  done
}

# The windows after a clean pass (the result window only for a new best), closed with the
# space bar and Enter; the menu opens again after the graph.
close_after_pass() {
  local id
  id=$(e2e_wait_window '成  績  発  表|^Keyrova$' 10) || fail "nothing shown after a clean pass"
  if [ "$(xdotool getwindowname "$id")" != Keyrova ]; then # the result window
    e2e_focus "$id"
    "$keys" 65
    id=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after a clean pass"
  fi
  e2e_focus "$id"
  "$keys" 36
  id=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
  e2e_focus "$id"
  "$keys" 65
  e2e_wait_gone '^Keyrova    Ken' || fail "the progress graph did not close"
  e2e_wait_windows 2 10 || fail "the course's menu did not open again" # and the main window
}

# The share of the screen in the notice's background colour.
notice_share() {
  e2e_screenshot "$E2E_ROOT/menu.png"
  convert "$E2E_ROOT/menu.png" -fill black +opaque '#FFFFC0' -fill white -opaque '#FFFFC0' \
    -format '%[fx:mean]' info:
}

e2e_open_menu 64+ 39 64-                                    # Speed Up
"$keys" 116 36                                              # -> ABC
e2e_start_course
type_abc
close_after_pass

# The reopened menu: the focus watch looks every second and finds the program in front.
sleep 2.2
share=$(notice_share)
awk -v s="$share" 'BEGIN { exit !(s < 0.01) }' \
  || fail "the notice of another application is shown over the reopened menu ($share)"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 40)) $((Y + HEIGHT - 40)) # over the keyboard picture, off the menu
sleep 0.3
"$keys" 36 # Enter repeats ABC
e2e_start_course
type_abc
close_after_pass

"$keys" 9 # Esc, then the course again from the keyboard
deadline=$((SECONDS + 10))
while [ "$(e2e_windows)" -gt 1 ]; do
  [ $SECONDS -lt $deadline ] || fail "Esc did not close the reopened menu"
  sleep 0.05
done
e2e_open_menu 64+ 39 64-
"$keys" 116 36
e2e_start_course
type_abc
close_after_pass
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT"

data=$E2E_RECORDS
e2e_wait_size "$data/Strok.dat" 63 || fail "Strok.dat does not hold three records"
# Each record: member 0, course code 2, course 2, 28 correct, 0 misses.
for record in 0 1 2; do
  fields=$(od -An -tu1 -j$((record * 21)) -N1 "$data/Strok.dat"
    od -An -td2 -j$((record * 21 + 9)) -N8 "$data/Strok.dat")
  [ "$(echo $fields)" = "0 2 2 28 0" ] || fail "record $((record + 1)) holds '$(echo $fields)'"
done
echo "e2e reopened menu${3:+ under $3}: passed"
