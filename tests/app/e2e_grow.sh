#!/usr/bin/env bash
# The main window enlarged: under the bare X server it is resized to factors 1.5 and 2, under
# openbox it is maximised by a double click on its title bar. The enlarged client area must
# look like the window on a screen of ratio 2 (compared within a small tolerance), keep its
# size for the member at the next start, and judge a course typed with physical keys.
# E2E_SHOTS=<folder> keeps the screenshots.
#   e2e_grow.sh <build dir> <keyrova-xtest-keys> [bare|openbox]
source "$(dirname "$0")/e2e_lib.sh"
keys=$2
case ${3:-bare} in
  bare) ;;
  openbox) export E2E_WM=openbox ;;
  *) fail "unknown window manager $3" ;;
esac
E2E_SCREEN=2600x1800x24
e2e_setup "$1"
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
shots=${E2E_SHOTS:-$E2E_ROOT}
mkdir -p "$shots"
data=$XDG_CONFIG_HOME/Keyrova
own_width=586 own_height=390 # the client area below the menu bar at factor 1

size_of() { # <window id>: WIDTHxHEIGHT of the window's own area
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p'
}
wait_size() { # <window id> <WIDTHxHEIGHT>
  local deadline=$((SECONDS + 10))
  until [ "$(size_of "$1")" = "$2" ]; do
    [ $SECONDS -ge $deadline ] && fail "the window is $(size_of "$1"), not $2"
    sleep 0.05
  done
  sleep 1 # painted at the new size
}
# The enlarged client area: the bottom <width>x<height> of a shot.
client_area() { # <shot> <width>x<height> <out>
  convert "$1" -gravity south -crop "$2+0+0" +repage "$3"
}
# Normalised root-mean-square difference of two pictures of the same size, 0 to 1.
difference() { # <a> <b>
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}
below() { # <value> <limit>
  awk -v v="$1" -v l="$2" 'BEGIN { exit !(v != "" && v < l) }'
}
quit() {
  kill -s TERM "$E2E_APP"
  e2e_wait_exit 10 || fail "the program did not end"
}
# Speed Up -> ABC typed without a miss: one more record of 28 correct keys and no miss.
type_abc_course() { # <records before>
  e2e_focus "$main"
  e2e_open_menu 64+ 39 64-                                # Speed Up
  "$keys" 116 36                                          # -> ABC
  e2e_start_course
  for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
    "$keys" "$code" sleep:60
  done
  e2e_focus "$(e2e_wait_window '成  績  発  表' 10)" || fail "no result window after the course"
  "$keys" 65
  e2e_focus "$(e2e_wait_window '^Keyrova$' 10)" || fail "no message after a clean pass"
  "$keys" 36
  e2e_focus "$(e2e_wait_window '^Keyrova    Ken' 10)" || fail "no progress graph"
  "$keys" 65
  e2e_wait_size "$E2E_RECORDS/Strok.dat" $((($1 + 1) * 21)) || fail "no new record"
  [ "$(e2e_record_fields "$E2E_RECORDS/Strok.dat")" = "0 2 2 28 0" ] \
    || fail "the record is '$(e2e_record_fields "$E2E_RECORDS/Strok.dat")'"
}

e2e_first_run_alphabet
menu_bar=$(($(size_of "$main" | cut -dx -f2) - own_height))

if [ "${E2E_WM:-}" = openbox ]; then
  # A double click on the title bar maximises the window.
  # xwininfo: the window's place on the screen; _NET_FRAME_EXTENTS: left, right, top, bottom
  # of openbox's frame, whose top is the title bar.
  x=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left Y: *//p')
  top=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  [ -n "$top" ] || fail "openbox gave the window no frame"
  xdotool mousemove $((x + 200)) $((y - top / 2)) click --repeat 2 --delay 80 1
  deadline=$((SECONDS + 10))
  until [ "$(size_of "$main" | cut -dx -f1)" -gt 2000 ]; do
    [ $SECONDS -ge $deadline ] && fail "the window was not maximised: $(size_of "$main")"
    sleep 0.05
  done
  sleep 1
  e2e_screenshot "$shots/grow-maximised.png" "$main"
  type_abc_course 0
  echo "e2e grow under openbox: passed"
  exit 0
fi

e2e_screenshot "$shots/grow-1.png" "$main"
quit
QT_SCALE_FACTOR=2 e2e_start
main=$(e2e_wait_window '^Keyrova' 20) || fail "no main window at ratio 2"
sleep 1
e2e_screenshot "$shots/grow-ratio2.png" "$main"
quit

e2e_start
main=$(e2e_wait_window '^Keyrova' 20) || fail "no main window"
wait_size "$main" "${own_width}x$((own_height + menu_bar))"
for factor in 1.5 2; do
  width=$(awk -v f=$factor -v w=$own_width 'BEGIN { print int(w * f) }')
  height=$(awk -v f=$factor -v h=$own_height 'BEGIN { print int(h * f) }')
  xdotool windowsize "$main" "$width" $((height + menu_bar))
  wait_size "$main" "${width}x$((height + menu_bar))"
  e2e_screenshot "$shots/grow-$factor.png" "$main"
  # The ratio 2 window's client area, brought to this factor, is what the learner sees.
  client_area "$shots/grow-ratio2.png" "$((own_width * 2))x$((own_height * 2))" "$E2E_ROOT/want.png"
  convert "$E2E_ROOT/want.png" -filter Triangle -resize "${width}x${height}!" "$E2E_ROOT/want.png"
  client_area "$shots/grow-$factor.png" "${width}x${height}" "$E2E_ROOT/got.png"
  diff=$(difference "$E2E_ROOT/got.png" "$E2E_ROOT/want.png")
  echo "factor $factor: difference from the ratio 2 window $diff"
  below "$diff" 0.05 || fail "at factor $factor the window differs from the ratio 2 window ($diff)"
done
# Factor 2 is the ratio 2 window itself, closely.
below "$diff" 0.02 || fail "at factor 2 the window differs from the ratio 2 window ($diff)"
quit
[ -s "$data/WindowSize0.txt" ] || fail "the member's size was not kept"

# The next start opens at the member's size, and the enlarged window judges keys as before.
e2e_start
main=$(e2e_wait_window '^Keyrova' 20) || fail "no main window at the kept size"
wait_size "$main" "$((own_width * 2))x$((own_height * 2 + menu_bar))"
type_abc_course 0
echo "e2e grow: passed"
