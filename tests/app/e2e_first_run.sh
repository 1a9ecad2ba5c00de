#!/usr/bin/env bash
# The installed program under Xvfb: a first start asks for the first member's name, writes
# the data files and shows the main window; closing and starting again asks nothing.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"

e2e_start
dialog=$(e2e_wait_window 'お名前の登録' 20)
xdotool windowfocus --sync "$dialog" 2> /dev/null || true
xdotool type --delay 30 "Taro"
xdotool key --delay 50 Return
confirm=$(e2e_wait_window '利用者名登録' 10)
xdotool windowfocus --sync "$confirm" 2> /dev/null || true
xdotool key --delay 50 Return
main=$(e2e_wait_window 'Keyrova' 20)
sleep 1
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT" "$main"

user_dat=$XDG_CONFIG_HOME/Keyrova/Keyrova.dat
[ -f "$user_dat" ] || fail "no Keyrova.dat in the user's folder"
grep -q "runed" "$user_dat" || fail "the user's Keyrova.dat is not marked as set up"
grep -q "Taro" "$user_dat" || fail "the member's name was not stored"
for f in Strok.dat Max.dat filename.dat Romajiset.dat; do
  [ -f "$XDG_CONFIG_HOME/Keyrova/$f" ] || fail "$f was not copied to the user's folder"
done

# Close through the end menu: Alt+X opens "終了(&X)", E chooses "終了(&E)".
xdotool windowfocus --sync "$main" 2> /dev/null || true
xdotool key --delay 100 alt+x e
e2e_wait_exit 10 || fail "the end menu did not close the program"

e2e_start
e2e_wait_window 'Keyrova' 20 > /dev/null
sleep 1
if xdotool search --onlyvisible --name 'お名前の登録' > /dev/null 2>&1; then
  fail "the second start asked for a name again"
fi
echo "e2e first run: passed"
