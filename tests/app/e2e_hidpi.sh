#!/usr/bin/env bash
# The main window at device-pixel ratios 1 and 2 under one large Xvfb screen: ratio 2 set by
# QT_SCALE_FACTOR=2 and, separately, by Xft.dpi 192. Each ratio 2 window must be the ratio 1
# window at twice the size, with the sharp keyboard picture in the same logical place
# (keyrova_hidpi_compare). E2E_SHOTS=<folder> keeps the screenshots.
source "$(dirname "$0")/e2e_lib.sh"
compare=$2 # keyrova_hidpi_compare
E2E_SCREEN=2600x1800x24
e2e_setup "$1"
shots=${E2E_SHOTS:-$E2E_ROOT}
mkdir -p "$shots"

# Shows the main window, lets it settle, takes its picture and closes the program.
shoot() { # <file>
  local main
  main=$(e2e_wait_window '^Keyrova' 20) || fail "no main window for $1"
  sleep 1
  e2e_screenshot "$1" "$main"
  [ -s "$1" ] || fail "no screenshot $1"
  kill -s TERM "$E2E_APP"
  e2e_wait_exit 10 || fail "the program did not end after $1"
}

e2e_first_run_ken # registers a member, so the later starts go straight to the main window
kill -s TERM "$E2E_APP"
e2e_wait_exit 10 || fail "the program did not end after the first run"

QT_SCALE_FACTOR=1 e2e_start
shoot "$shots/hidpi-1x.png"
QT_SCALE_FACTOR=2 e2e_start
shoot "$shots/hidpi-2x.png"
"$compare" "$shots/hidpi-1x.png" "$shots/hidpi-2x.png" || fail "QT_SCALE_FACTOR=2 differs"

echo 'Xft.dpi: 192' | xrdb -merge
e2e_start
shoot "$shots/hidpi-xft192.png"
"$compare" "$shots/hidpi-1x.png" "$shots/hidpi-xft192.png" || fail "Xft.dpi 192 differs"
echo "HiDPI: passed"
