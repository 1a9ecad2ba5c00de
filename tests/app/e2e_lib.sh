# Helpers for the end-to-end tests: an installed copy of the program in a private home,
# a private X server, and waiting for windows by title.
set -euo pipefail

e2e_setup() { # <build dir>
  E2E_BUILD=$1
  E2E_ROOT=$(mktemp -d /tmp/keyrova-e2e.XXXXXX)
  export HOME=$E2E_ROOT/home
  export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
  export XDG_RUNTIME_DIR=$E2E_ROOT/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export KEYROVA_KEYBOARD=jp
  unset QT_QPA_PLATFORM
  cmake --install "$E2E_BUILD" --prefix "$HOME/.local" > "$E2E_ROOT/install.log"
  E2E_PROGRAM=$HOME/.local/bin/keyrova
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset > "$E2E_ROOT/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo > /dev/null 2>&1 && break
    kill "$E2E_XVFB" 2> /dev/null || true
  done
  trap e2e_teardown EXIT
}

e2e_teardown() {
  [ -n "${E2E_APP:-}" ] && kill "$E2E_APP" 2> /dev/null || true
  [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2> /dev/null || true
  wait 2> /dev/null || true
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_ROOT"; else rm -rf "$E2E_ROOT"; fi
}

e2e_start() {
  "$E2E_PROGRAM" > "$E2E_ROOT/app.log" 2>&1 &
  E2E_APP=$!
}

# Waits until a visible window whose title matches the pattern exists; prints its id.
e2e_wait_window() { # <title regex> [seconds]
  local deadline=$((SECONDS + ${2:-20})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    if ! kill -0 "$E2E_APP" 2> /dev/null; then
      echo "the program ended while waiting for '$1'" >&2; cat "$E2E_ROOT/app.log" >&2; return 1
    fi
    sleep 0.1
  done
  echo "no window '$1' within ${2:-20} s" >&2
  xdotool search --onlyvisible --name '.' getwindowname %@ >&2 2> /dev/null || true
  return 1
}

e2e_wait_exit() { # [seconds]
  local deadline=$((SECONDS + ${1:-10}))
  while kill -0 "$E2E_APP" 2> /dev/null; do
    [ $SECONDS -ge $deadline ] && { echo "the program did not end" >&2; return 1; }
    sleep 0.1
  done
  E2E_APP=
}

e2e_screenshot() { # <file> [window id]
  import -window "${2:-root}" "$1" 2> /dev/null || true
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# A first start that registers the member Ken (who practises romaji); sets $main.
e2e_first_run_ken() {
  e2e_start
  xdotool windowfocus --sync "$(e2e_wait_window 'お名前の登録' 20)" 2> /dev/null || true
  xdotool type --delay 30 "Ken"
  xdotool key --delay 50 Return
  xdotool windowfocus --sync "$(e2e_wait_window '利用者名登録' 10)" 2> /dev/null || true
  xdotool key --delay 50 Return
  main=$(e2e_wait_window 'Keyrova' 20)
  xdotool windowfocus --sync "$main" 2> /dev/null || true
  sleep 0.5
}

# The same, then switches to the alphabet set through
# the options menu, with physical keys sent by $keys (keyrova-xtest-keys). Sets $main.
# Keycodes of the JIS keyboard: Alt 64, O 32, Return 36, Up 111, space 65.
e2e_first_run_alphabet() {
  e2e_first_run_ken
  "$keys" 64+ 32 64- sleep:600 36 sleep:500 # ｵﾌﾟｼｮﾝ -> 練習の指定
  xdotool windowfocus --sync "$(e2e_wait_window 'ローマ字練習か' 10)" 2> /dev/null || true
  "$keys" 111 sleep:100 111 sleep:100 65 sleep:100 36 sleep:500 # 英字, OK
  xdotool search --onlyvisible --name 'Alphabet' > /dev/null || fail "the alphabet set was not chosen"
  xdotool windowfocus --sync "$main" 2> /dev/null || true
}
