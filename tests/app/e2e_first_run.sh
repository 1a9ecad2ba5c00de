#!/usr/bin/env bash
# The installed program under Xvfb: a first start asks for the first member's name, writes
# the data files and shows the main window; a second copy started meanwhile changes no file
# and ends after its message; closing and starting again asks nothing; SIGTERM and SIGHUP
# close the program the normal way, with its exit save.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"

app_data=$XDG_DATA_HOME/Keyrova/KeyrovaV3/AppData
# Every file of the installed and the user's data, with its checksum.
data_files() {
  { find "$app_data" "$XDG_CONFIG_HOME" "$E2E_RECORDS" -type f -exec md5sum {} + 2> /dev/null || true; } | sort
}

# SIGTERM at the name dialog ends the program without a first run: no file changes.
before=$(data_files)
e2e_start
e2e_wait_window 'お名前の登録' 20 > /dev/null
kill -s TERM "$E2E_APP"
e2e_wait_exit 10 || fail "SIGTERM at the name dialog did not end the program"
[ "$E2E_STATUS" = 0 ] || fail "SIGTERM at the name dialog ended the program with status $E2E_STATUS"
[ "$(data_files)" = "$before" ] || fail "SIGTERM at the name dialog changed a data file"

e2e_start
dialog=$(e2e_wait_window 'お名前の登録' 20)
first=$E2E_APP

# A second copy while the first sits at its name dialog: its message, no file touched.
before=$(data_files)
e2e_start
second=$E2E_APP
e2e_wait_windows 1 20 || fail "the second copy showed nothing"
box=$(xdotool search --onlyvisible --pid "$second" | head -n 1)
[ "$(xdotool getwindowname "$box")" = "Keyrova" ] \
  || fail "the second copy showed '$(xdotool getwindowname "$box")', not its message"
[ "$(data_files)" = "$before" ] || fail "the second copy changed a data file"
e2e_focus "$box"
xdotool key --delay 50 Return
e2e_wait_exit 10 || fail "the second copy did not end after its message"
[ "$E2E_STATUS" = 0 ] || fail "the second copy ended with status $E2E_STATUS"
[ "$(data_files)" = "$before" ] || fail "the second copy changed a data file"
E2E_APP=$first

e2e_focus "$dialog"
xdotool type --delay 30 "Taro"
xdotool key --delay 50 Return
e2e_focus "$(e2e_wait_window '利用者名登録' 10)"
xdotool key --delay 50 Return
main=$(e2e_wait_window 'Keyrova' 20)
[ -n "${E2E_SHOT:-}" ] && { sleep 1; e2e_screenshot "$E2E_SHOT" "$main"; }

user_dat=$XDG_CONFIG_HOME/Keyrova/Keyrova.dat
[ -f "$user_dat" ] || fail "no Keyrova.dat in the user's folder"
grep -q "runed" "$user_dat" || fail "the user's Keyrova.dat is not marked as set up"
grep -q "Taro" "$user_dat" || fail "the member's name was not stored"
for f in filename.dat Romajiset.dat; do
  [ -f "$XDG_CONFIG_HOME/Keyrova/$f" ] || fail "$f was not copied to the user's folder"
done
# The history and the best records are data, kept in the data home.
for f in Strok.dat Max.dat; do
  [ -f "$E2E_RECORDS/$f" ] || fail "$f was not put into the records folder"
  [ ! -e "$XDG_CONFIG_HOME/Keyrova/$f" ] || fail "$f is in the settings folder"
done

e2e_close_by_end_menu "$main"

e2e_start
e2e_wait_window 'Keyrova' 20 > /dev/null
if xdotool search --onlyvisible --name 'お名前の登録' > /dev/null 2>&1; then
  fail "the second start asked for a name again"
fi

# SIGTERM (a logout, the desktop stopping its programs) and SIGHUP (a closed terminal) are
# the normal close: the exit save replaces Keyrova.dat (a new file in its place). The second
# arrives while a dialog of the main window is open.
for signal in TERM HUP; do
  [ -n "$E2E_APP" ] || e2e_start
  main=$(e2e_wait_window 'Keyrova' 20)
  if [ "$signal" = HUP ]; then
    e2e_focus "$main"
    before=$(e2e_windows)
    xdotool key alt+o
    e2e_wait_windows $((before + 1)) 10 || fail "the options menu did not open"
    xdotool key Return
    e2e_wait_window 'ローマ字練習か' 10 > /dev/null || fail "the course-set dialog did not open"
  fi
  saved=$(stat -c %i "$user_dat")
  kill -s "$signal" "$E2E_APP"
  e2e_wait_exit 10 || fail "SIG$signal did not end the program"
  [ "$E2E_STATUS" = 0 ] || fail "SIG$signal ended the program with status $E2E_STATUS"
  [ "$(stat -c %i "$user_dat")" != "$saved" ] || fail "SIG$signal ended without the exit save"
  grep -q "Taro" "$user_dat" || fail "the exit save after SIG$signal lost the member"
done
echo "e2e first run: passed"
