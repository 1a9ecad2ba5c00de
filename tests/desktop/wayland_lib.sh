# Helpers for the Wayland tests: a private runtime folder, a weston compositor on a socket of
# its own, and waiting for what a test checks (a socket, a file, a line of a log) instead of
# fixed pauses. A test ends with status 77 (skipped) only when weston or Qt's Wayland
# platform plugin is not installed. When a test fails, weston's and the programs' logs are
# printed and its folder is kept.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

wl_skip_unless_installed() {
  if ! command -v weston > /dev/null; then
    echo "SKIP: weston is not installed (Debian package weston; tools/install-test-deps.sh)"
    exit 77
  fi
  if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" > /dev/null \
    && ! compgen -G "/usr/lib/qt6/plugins/platforms/libqwayland-generic.so" > /dev/null; then
    echo "SKIP: Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)"
    exit 77
  fi
}

wl_setup() {
  wl_skip_unless_installed
  WL_ROOT=$(mktemp -d /tmp/keyrova-wayland.XXXXXX)
  WL_PIDS=()
  trap wl_teardown EXIT
  export XDG_RUNTIME_DIR=$WL_ROOT/run
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_IM_MODULE
}

# Ends what the test started, newest first; on failure prints the logs and keeps the folder.
wl_teardown() {
  local status=$? i pid deadline
  if [ "$status" -ne 0 ] && [ -n "${DISPLAY:-}" ]; then # weston's window on the X server
    timeout 10 import -window root "$WL_ROOT/failure.png" 2> /dev/null || true
  fi
  # Clients before the compositor, the compositor before the X server it runs on; whatever
  # does not end on SIGTERM within 10 s is killed.
  for ((i = ${#WL_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${WL_PIDS[i]} deadline=$((SECONDS + 10))
    kill "$pid" 2> /dev/null || continue
    while kill -0 "$pid" 2> /dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    local log
    for log in "$WL_ROOT"/*.log; do
      [ -f "$log" ] || continue
      echo "---- $(basename "$log") ----" >&2
      tail -n 40 "$log" >&2
    done
  fi
  if [ -n "${WL_KEEP:-}" ] || [ "$status" -ne 0 ]; then
    echo "kept $WL_ROOT" >&2
  else
    rm -rf "$WL_ROOT"
  fi
}

# Starts weston with the given backend and options on the socket keyrova-test and waits until
# it takes clients: weston opens its socket only once the backend and the shell are loaded.
# Keys do not repeat, so that a key held until a menu shows never types twice on a slow machine.
wl_start_weston() { # <backend.so> [weston options...]
  local backend=$1
  shift
  printf '[keyboard]\nrepeat-rate=0\n' > "$WL_ROOT/weston.ini"
  weston --backend="$backend" --socket=keyrova-test --config="$WL_ROOT/weston.ini" "$@" \
    > "$WL_ROOT/weston.log" 2>&1 &
  WL_WESTON=$!
  WL_PIDS+=("$WL_WESTON")
  wl_wait "weston's socket" 20 test -S "$XDG_RUNTIME_DIR/keyrova-test" \
    || fail "weston did not open its socket"
  export WAYLAND_DISPLAY=keyrova-test
}

# Runs a command every 50 ms until it succeeds; fails after the given seconds, or at once
# when weston has ended.
wl_wait() { # <what> <seconds> <command...>
  local what=$1 deadline=$((SECONDS + $2))
  shift 2
  until "$@" > /dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then
      echo "no $what within the time allowed" >&2
      return 1
    fi
    if [ -n "${WL_WESTON:-}" ] && ! kill -0 "$WL_WESTON" 2> /dev/null; then
      echo "weston ended while waiting for $what" >&2
      return 1
    fi
    sleep 0.05
  done
}
