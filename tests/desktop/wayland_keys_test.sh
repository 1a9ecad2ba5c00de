#!/usr/bin/env bash
# The same physical keys under X11 and under Wayland give the same native scan codes, and so
# the same virtual keys for the judge. Every key of the judge's table is pressed by X keycode
# (keyrova-xtest-keys) on a private X server twice: once into keyrova-key-echo on X11, once
# into weston running as a window of that X server (its x11 backend turns the X keycode into
# the evdev code, keycode - 8) with keyrova-key-echo as a Wayland client. Both logs must list
# each sent keycode as its scan code, with the same virtual keys.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/../app/e2e_lib.sh" # e2e_start_x
echo_program=$1 keys=$2
wl_setup
E2E_ROOT=$WL_ROOT
e2e_start_x
WL_PIDS+=("$E2E_XVFB")

mapfile -t keycodes < <("$echo_program" --keycodes)
[ "${#keycodes[@]}" -gt 80 ] || fail "the judge's table lists only ${#keycodes[@]} keys"
# Then Shift + 英数, which the judge takes as Caps Lock (20): Shift must come through as well.
expected=$WL_ROOT/expected-scan-codes
printf '%s\n' "${keycodes[@]}" 50 66 > "$expected"
sent=$(wc -l < "$expected")

key_lines() { grep -c '^key ' "$1" 2> /dev/null || true; }

# Starts keyrova-key-echo on the given Qt platform, waits until it has the keyboard focus,
# sends every key and waits until each has been logged.
echo_keys() { # <qt platform> <log> <X window to focus first, or "echo">
  local platform=$1 log=$2 focus=$3 pid window
  QT_QPA_PLATFORM=$platform "$echo_program" "$log" > "$WL_ROOT/echo-$platform.log" 2>&1 &
  pid=$!
  WL_PIDS+=("$pid")
  if [ "$focus" = echo ]; then
    wl_wait "key echo window" 20 xdotool search --onlyvisible --pid "$pid" \
      || fail "no key echo window on $platform"
    window=$(xdotool search --onlyvisible --pid "$pid" | sed -n 1p)
    xdotool windowfocus --sync "$window"
  fi
  wl_wait "focused key echo on $platform" 20 grep -q "^ready $platform$" "$log" \
    || fail "the key echo on $platform never got the keyboard focus"
  "$keys" "${keycodes[@]}" 50+ 66 50-
  wl_wait "all $sent keys on $platform" 20 eval '[ "$(key_lines "$log")" -ge "$sent" ]' \
    || fail "on $platform only $(key_lines "$log") of $sent keys arrived"
  kill "$pid" && wait "$pid" 2> /dev/null || true
  grep '^key ' "$log" | cut -d' ' -f2 | diff -u "$expected" - >&2 \
    || fail "on $platform the scan codes are not the X keycodes sent"
  [ "$(tail -n 1 "$log")" = "key 66 20" ] || fail "on $platform Shift + 英数 gave $(tail -n 1 "$log")"
}

echo_keys xcb "$WL_ROOT/x11-keys" echo

wl_start_weston x11-backend.so --use-pixman --width=640 --height=480
wl_wait "weston's window" 20 xdotool search --onlyvisible --class weston \
  || fail "weston shows no window on the X server"
weston_window=$(xdotool search --onlyvisible --class weston | sed -n 1p)
xdotool windowfocus --sync "$weston_window"
xdotool mousemove --window "$weston_window" 320 240
echo_keys wayland "$WL_ROOT/wayland-keys" weston

diff -u <(grep '^key ' "$WL_ROOT/x11-keys") <(grep '^key ' "$WL_ROOT/wayland-keys") >&2 \
  || fail "X11 and Wayland give different virtual keys"
echo "wayland keys: all $sent keys give the same scan codes and virtual keys as on X11"
