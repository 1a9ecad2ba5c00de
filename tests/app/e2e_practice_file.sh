#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: a UTF-8 text in the documents folder
# is chosen in alphabet speed-up slot 3, added to the menu and typed; filename.dat gains its
# course key, Strok.dat and Max.dat a record under the file's identity. After a restart the
# slot starts at once with the stored file.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
shots=${E2E_SHOTS:-}

docs=$HOME/MyTexts
mkdir -p "$XDG_CONFIG_HOME" "$docs"
echo 'XDG_DOCUMENTS_DIR="$HOME/MyTexts"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
printf 'abc\r\n' > "$docs/b-fox.txt"
printf 'other\r\n' > "$docs/c-other.txt"

e2e_first_run_alphabet
data=$XDG_CONFIG_HOME/Keyrova

# Keycodes: Alt 64, S 39, Return 36, Down 116, Right 114, Home 110, space 65, Tab 23, Shift 50.
open_slot3() { # Speed Up -> from Files -> the fourth slot
  "$keys" 64+ 39 64- sleep:600
  for _ in 1 2 3 4 5 6 7 8 9; do "$keys" 116 sleep:80; done
  "$keys" 114 sleep:300 116 sleep:80 116 sleep:80 116 sleep:80
  [ -n "$shots" ] && e2e_screenshot "$shots/menu-$1.png"
  "$keys" 36 sleep:800
}
window_height() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }

open_slot3 empty
dialog=$(e2e_wait_window '^Keyrova    Ken$' 10) || fail "no file dialog"
[ "$(window_height "$dialog")" -gt 300 ] || fail "the empty slot did not open the file dialog"
xdotool windowfocus --sync "$dialog" 2> /dev/null || true
"$keys" 110 sleep:300 36 sleep:600 # Home: the first file (b-fox.txt); chosen, the focus goes to OK
[ -n "$shots" ] && e2e_screenshot "$shots/dialog-preview.png"
"$keys" 65 sleep:800 # OK
box=$(e2e_wait_window '^Keyrova    Ken$' 10) || fail "no FileToMenu"
[ "$(window_height "$box")" -lt 250 ] || fail "FileToMenu did not follow the file dialog"
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 50+ 23 50- sleep:200 65 sleep:400 # add to the menu
[ -n "$shots" ] && e2e_screenshot "$shots/file-to-menu.png"
"$keys" 65 sleep:600 # start
xdotool search --onlyvisible --name 'File No = 4' > /dev/null || fail "the course did not start"
xdotool windowfocus --sync "$main" 2> /dev/null || true
for code in 38 56 54; do "$keys" "$code" sleep:80; done # a b c
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window"
xdotool windowfocus --sync "$result" 2> /dev/null || true
"$keys" 65 sleep:500
box=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after a clean pass"
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 36 sleep:500
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
[ -n "$shots" ] && e2e_screenshot "$shots/graph.png"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:800
xdotool windowfocus --sync "$main" 2> /dev/null || true
[ -n "$shots" ] && open_slot3 named && "$keys" 9 sleep:300 9 sleep:300 9 sleep:300 9 sleep:300

# filename.dat: the first run's empty line and the new key, each ended by CR LF.
printf '\r\n\\amf(b-fox[txt.dat\r\n' | cmp -s - "$data/filename.dat" \
  || fail "filename.dat: $(od -c "$data/filename.dat")"
# The record: member 0, course code 34 (alphabet, course 34), identity 1001, 3 correct, 0 misses.
for f in Strok.dat Max.dat; do
  [ "$(stat -c %s "$E2E_RECORDS/$f")" = 21 ] || fail "$f does not hold one record"
  fields=$(od -An -tu1 -j0 -N1 "$E2E_RECORDS/$f"; od -An -td2 -j9 -N8 "$E2E_RECORDS/$f")
  [ "$(echo $fields)" = "0 34 1001 3 0" ] || fail "$f holds '$(echo $fields)'"
done

xdotool windowfocus --sync "$main" 2> /dev/null || true
xdotool key --delay 100 alt+x e
e2e_wait_exit 10 || fail "the end menu did not close the program"

# After a restart the slot holds the file and starts at once.
e2e_start
main=$(e2e_wait_window 'Keyrova' 20)
xdotool windowfocus --sync "$main" 2> /dev/null || true
sleep 0.5
open_slot3 restarted
box=$(e2e_wait_window '^Keyrova    Ken$' 10) || fail "the slot opened nothing after a restart"
[ "$(window_height "$box")" -lt 250 ] || fail "the filled slot opened the file dialog"
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 65 sleep:600
xdotool search --onlyvisible --name 'File No = 4' > /dev/null || fail "the stored file did not start"
echo "e2e practice file: passed"
