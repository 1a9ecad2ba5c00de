#!/usr/bin/env bash
# The program under Wayland: weston with its headless backend, QT_QPA_PLATFORM=wayland and no
# X display. A member is already registered, so the main window opens at once. The window is
# painted (the program's own grab holds the keyboard picture), the compositor shows it (its
# screenshot holds the window's background colour over a good part of the window's area),
# nothing is warned about what Wayland does not allow (pointer moves), and the program
# closes normally on SIGTERM. The screenshot is kept as wayland-main-window.png when
# KEYROVA_WAYLAND_SHOT names a file.
source "$(dirname "$0")/wayland_lib.sh"
program=$1 prepare_home=$2
wl_setup

home=$WL_ROOT/home
"$prepare_home" "$home" || fail "could not prepare the learner's home"
wl_start_weston headless-backend.so --use-pixman --debug --width=1280 --height=1024

grabs=$WL_ROOT/grabs
env -u DISPLAY HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
  QT_QPA_PLATFORM=wayland KEYROVA_KEYBOARD=jp KEYROVA_WINDOW_GRAB="$grabs" \
  "$program" > "$WL_ROOT/program.log" 2>&1 &
app=$!
WL_PIDS+=("$app")

grab=$grabs/FormKeyboard.png
wl_wait "painted main window" 60 test -f "$grab" || fail "the main window was not painted"
kill -0 "$app" || fail "the program ended after painting its main window"
colours=$(identify -format %k "$grab")
[ "$colours" -ge 100 ] || fail "the main window's grab holds only $colours colours"

# The colour most of the window is painted in, and how many of its pixels the compositor shows.
read -r width height < <(identify -format '%w %h\n' "$grab")
background=$(convert "$grab" -alpha off -format %c histogram:info:- | sort -rn | sed -n 1p \
  | grep -oE '#[0-9A-Fa-f]{6}')
[ -n "$background" ] || fail "no main colour found in the grab"
shown_in() { # <screenshot>: pixels of the background colour
  convert "$1" -alpha off -fill black +opaque "$background" -fill white -opaque "$background" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
in_grab=$(shown_in "$grab")
shot_taken() { # a screenshot showing at least 90 % of the window's background pixels
  rm -f "$WL_ROOT"/shots/*.png
  mkdir -p "$WL_ROOT/shots"
  (cd "$WL_ROOT/shots" && timeout 10 weston-screenshooter > /dev/null 2>&1) || return 1
  local shot
  shot=$(ls "$WL_ROOT"/shots/*.png 2> /dev/null | sed -n 1p)
  [ -n "$shot" ] || return 1
  mv "$shot" "$WL_ROOT/screen.png"
  [ "$(shown_in "$WL_ROOT/screen.png")" -ge $((in_grab * 9 / 10)) ]
}
wl_wait "screenshot showing the main window (${width}x$height, $in_grab pixels of $background)" \
  30 shot_taken || fail "the compositor does not show the main window"
[ -n "${KEYROVA_WAYLAND_SHOT:-}" ] && cp "$WL_ROOT/screen.png" "$KEYROVA_WAYLAND_SHOT"

kill -TERM "$app"
wl_wait "end of the program after SIGTERM" 20 eval '! kill -0 "$app"' \
  || fail "the program did not end on SIGTERM"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if grep -E 'qt\.qpa\.wayland|Segmentation|Aborted' "$WL_ROOT/program.log" >&2; then
  fail "the program warned about or crashed on what Wayland does not allow"
fi
echo "wayland paint: passed"
