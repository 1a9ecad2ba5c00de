#!/usr/bin/env bash
# A system-wide install (the package's: the program in /usr/bin, its initial data in
# /usr/share/Keyrova), staged under DESTDIR and started from there with a learner's fresh home:
# the first start copies the installed data into the data home and registers the member, and
# neither it nor the next start writes anything into the installed folders.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
stage=$E2E_ROOT/stage
DESTDIR=$stage cmake --install "$E2E_BUILD" --prefix /usr > "$E2E_ROOT/stage.log"
E2E_PROGRAM=$stage/usr/bin/keyrova
rm -rf "$HOME/.local" # the learner has only the system's copy
touch "$E2E_ROOT/before"

e2e_first_run_ken
e2e_close_by_end_menu "$main"
e2e_start
main=$(e2e_wait_window 'Keyrova' 20)
e2e_close_by_end_menu "$main"

written=$(find "$stage" -newer "$E2E_ROOT/before" -print)
[ -z "$written" ] || fail "the program wrote into the installed folders: $written"
grep -q Ken "$XDG_DATA_HOME/Keyrova/KeyrovaV3/AppData/Keyrova.dat" \
  || fail "the registration is not in the learner's copy of the installed data"
grep -q Ken "$XDG_CONFIG_HOME/Keyrova/Keyrova.dat" || fail "the settings lack the member"
[ -f "$E2E_RECORDS/Strok.dat" ] && [ -f "$E2E_RECORDS/Max.dat" ] || fail "no records folder"
echo "nothing written under $stage/usr"
