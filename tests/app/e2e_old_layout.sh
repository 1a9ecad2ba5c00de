#!/usr/bin/env bash
# The installed program started over the layout of an earlier version, which kept the history,
# the best records and the weak-key figures beside the settings in ~/.config/Keyrova: the start
# moves them into the records folder of the data home byte for byte and opens the main window
# without a message. Then an earlier version, run again, went on writing in the old folder:
# the next start adds its trials to the history and keeps every trial once.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"

settings=$XDG_CONFIG_HOME/Keyrova
records=$E2E_RECORDS


# A registered learner, as this version leaves it; then the files put where the earlier one
# kept them, with a history of three trials, two best records and weak-key figures.
e2e_first_run_ken
e2e_close_by_end_menu "$main"
record() { # <member> <course> <correct keys> <date byte>: one 21-byte record
  printf "\\$(printf %03o "$1")\\x00\\x00\\x00\\x00\\x00\\x$4\\xe5\\x40"
  local code=$((2000 + $2))
  printf "\\x$(printf %02x $((code % 256)))\\x$(printf %02x $((code / 256)))\\x$(printf %02x "$2")\\x00"
  printf "\\x$(printf %02x "$3")\\x00\\x00\\x00\\x00\\x00\\x70\\x42"
}
rm -f "$records"/Strok.dat "$records"/Max.dat
{ record 0 3 100 10; record 0 4 120 20; record 0 3 150 30; } > "$settings/Strok.dat"
{ record 0 3 150 30; record 0 4 120 20; } > "$settings/Max.dat"
printf 'KeyrovaKeyFigures 1\r\n2 5 4 1 3 900\r\n' > "$settings/KeyFigures0.txt"
cp "$settings/Strok.dat" "$E2E_ROOT/Strok.old"
cp "$settings/Max.dat" "$E2E_ROOT/Max.old"
cp "$settings/KeyFigures0.txt" "$E2E_ROOT/KeyFigures0.old"
[ "$(stat -c %s "$settings/Strok.dat")" = 63 ] || fail "the prepared history is not three records"

e2e_start
main=$(e2e_wait_window 'Keyrova' 20)
sleep 0.5
[ "$(e2e_program_windows | wc -l)" = 1 ] || fail "the start showed more than its main window"
for f in Strok Max KeyFigures0; do
  name=$f.dat
  [ "$f" = KeyFigures0 ] && name=$f.txt
  cmp -s "$E2E_ROOT/$f.old" "$records/$name" || fail "$name did not arrive byte for byte"
  [ ! -e "$settings/$name" ] || fail "$name is still in the settings folder"
done
[ -f "$settings/Keyrova.dat" ] || fail "the settings left their folder"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT" "$main"
e2e_close_by_end_menu "$main"

# An earlier version started again finds no history in its folder, starts one with the
# installed empty file and records a trial there.
record 0 5 90 40 > "$settings/Strok.dat"
: > "$settings/Max.dat"
e2e_start
e2e_wait_window 'Keyrova' 20 > /dev/null
{ cat "$E2E_ROOT/Strok.old"; record 0 5 90 40; } | cmp -s - "$records/Strok.dat" \
  || fail "the earlier version's trial was not added once: $(od -An -tx1 "$records/Strok.dat")"
cmp -s "$E2E_ROOT/Max.old" "$records/Max.dat" || fail "the best records changed"
[ ! -e "$settings/Strok.dat" ] && [ ! -e "$settings/Max.dat" ] \
  || fail "the earlier version's files stayed in the settings folder"
echo "old layout moved: $(ls "$records")"
