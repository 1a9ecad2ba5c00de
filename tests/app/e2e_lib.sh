# Helpers for the end-to-end tests: an installed copy of the program in a private home, a
# private X server, and waiting for what a test checks (a window, a menu, a file, a line of
# the question log) instead of fixed pauses, so that a loaded machine only makes them slower.
# When a test fails, the X server's log and the program's log are printed.
set -euo pipefail

e2e_setup() { # <build dir>
  E2E_BUILD=$1
  E2E_ROOT=$(mktemp -d /tmp/keyrova-e2e.XXXXXX)
  trap e2e_teardown EXIT
  export HOME=$E2E_ROOT/home
  export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
  export XDG_RUNTIME_DIR=$E2E_ROOT/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export KEYROVA_KEYBOARD=jp
  unset QT_QPA_PLATFORM
  : > "$E2E_ROOT/app.log"
  cmake --install "$E2E_BUILD" --prefix "$HOME/.local" > "$E2E_ROOT/install.log"
  E2E_PROGRAM=$HOME/.local/bin/keyrova
  e2e_start_x
}

# A private X server (E2E_SCREEN: its screen, 1280x1024x24 unless set). It picks a free display itself and names it on a pipe once it accepts
# clients (-displayfd), so no probe client is needed; -noreset keeps it from resetting when
# its last client leaves (a client connecting during such a reset is refused).
e2e_start_x() {
  local fifo=$E2E_ROOT/displayfd display= fd _
  mkfifo "$fifo"
  exec {fd}<> "$fifo"
  Xvfb -displayfd "$fd" -noreset -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp \
    > "$E2E_ROOT/xvfb.log" 2>&1 &
  E2E_XVFB=$!
  for _ in $(seq 60); do
    if read -r -t 1 -u "$fd" display; then break; fi
    kill -0 "$E2E_XVFB" 2> /dev/null || break
  done
  exec {fd}<&-
  [ -n "$display" ] || fail "Xvfb did not start"
  export DISPLAY=":$display"
}

# On failure: a screenshot of the screen as it was, the X server's and the program's logs;
# the test's folder is kept (with the screenshot and the question log) and named.
e2e_teardown() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "${E2E_XVFB:-}" ]; then
    timeout 10 import -window root "$E2E_ROOT/failure.png" 2> /dev/null || true
  fi
  [ -n "${E2E_APP:-}" ] && kill "$E2E_APP" 2> /dev/null || true
  [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2> /dev/null || true
  wait 2> /dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "---- Xvfb log (${DISPLAY:-no display}) ----" >&2
    cat "$E2E_ROOT/xvfb.log" >&2 2> /dev/null || true
    echo "---- program log ----" >&2
    cat "$E2E_ROOT/app.log" >&2 2> /dev/null || true
  fi
  if [ -n "${E2E_KEEP:-}" ] || [ "$status" -ne 0 ]; then
    echo "kept $E2E_ROOT" >&2
  else
    rm -rf "$E2E_ROOT"
  fi
}

e2e_start() {
  E2E_STARTS=$((${E2E_STARTS:-0} + 1))
  echo "---- start $E2E_STARTS at $(date +%T.%N)" >> "$E2E_ROOT/app.log"
  "$E2E_PROGRAM" >> "$E2E_ROOT/app.log" 2>&1 &
  E2E_APP=$!
}

# Waits until a visible window whose title matches the pattern exists; prints its id.
e2e_wait_window() { # <title regex> [seconds]
  local deadline=$((SECONDS + ${2:-20})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    if ! kill -0 "$E2E_APP" 2> /dev/null; then
      echo "the program ended while waiting for '$1'" >&2; return 1
    fi
    sleep 0.05
  done
  echo "no window '$1' within ${2:-20} s; visible windows:" >&2
  xdotool search --onlyvisible --name '.' getwindowname %@ >&2 2> /dev/null || true
  return 1
}

# Waits until no visible window has a title matching the pattern.
e2e_wait_gone() { # <title regex> [seconds]
  local deadline=$((SECONDS + ${2:-10}))
  while xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && { echo "window '$1' still shown after ${2:-10} s" >&2; return 1; }
    sleep 0.05
  done
}

# The number of visible windows of the program (the main window, its dialogs, open menus).
e2e_windows() {
  xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null | wc -l
}

# Waits until the program shows at least n visible windows.
e2e_wait_windows() { # <n> [seconds]
  local deadline=$((SECONDS + ${2:-10}))
  while [ "$(e2e_windows)" -lt "$1" ]; do
    [ $SECONDS -ge $deadline ] && { echo "fewer than $1 windows after ${2:-10} s" >&2; return 1; }
    kill -0 "$E2E_APP" 2> /dev/null || { echo "the program ended" >&2; return 1; }
    sleep 0.05
  done
}

# Sends keys that open a menu or a submenu and waits until it is shown: the keys that follow
# then reach the menu, however slowly the program runs.
e2e_open_menu() { # <keyrova-xtest-keys arguments...>
  local before
  before=$(e2e_windows)
  "$keys" "$@"
  e2e_wait_windows $((before + 1)) 10 || fail "no menu opened by keys $*"
}

# Gives a window the keyboard focus and waits until it has it.
e2e_focus() { # <window id>
  timeout 5 xdotool windowfocus --sync "$1" 2> /dev/null || true
}

# Waits until the program has ended; E2E_STATUS is its exit status.
e2e_wait_exit() { # [seconds]
  local deadline=$((SECONDS + ${1:-10}))
  while kill -0 "$E2E_APP" 2> /dev/null; do
    [ $SECONDS -ge $deadline ] && { echo "the program did not end" >&2; return 1; }
    sleep 0.05
  done
  E2E_STATUS=0
  wait "$E2E_APP" 2> /dev/null || E2E_STATUS=$?
  E2E_APP=
}

# Waits until a file has the given size in bytes.
e2e_wait_size() { # <file> <bytes> [seconds]
  local deadline=$((SECONDS + ${3:-10}))
  while [ "$(stat -c %s "$1" 2> /dev/null || echo -1)" != "$2" ]; do
    [ $SECONDS -ge $deadline ] && { echo "$1 is not $2 bytes" >&2; return 1; }
    sleep 0.05
  done
}

# Waits until the question log (KEYROVA_QUESTION_LOG) has a line matching the pattern after
# its first `skip` lines; prints the last such line.
e2e_wait_log() { # <extended regex> [skip] [seconds]
  local deadline=$((SECONDS + ${3:-10})) line
  while [ $SECONDS -lt $deadline ]; do
    line=$(tail -n +"$((${2:-0} + 1))" "$KEYROVA_QUESTION_LOG" 2> /dev/null | grep -E "$1" | tail -n 1 || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.05
  done
  echo "no question-log line '$1' within ${3:-10} s" >&2
  return 1
}

e2e_log_lines() {
  wc -l < "$KEYROVA_QUESTION_LOG" 2> /dev/null || echo 0
}

e2e_screenshot() { # <file> [window id]
  import -window "${2:-root}" "$1" 2> /dev/null || true
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Answers the start message of a course with the space bar and waits until the course takes
# keys: the message is gone and the question is drawn (keys sent while the message closes
# could reach it instead of the course). Needs KEYROVA_QUESTION_LOG.
e2e_start_course() {
  local box seen
  box=$(e2e_wait_window '^Keyrova$' 10) || fail "no start message"
  e2e_focus "$box"
  seen=$(e2e_log_lines)
  "$keys" 65
  e2e_wait_gone '^Keyrova$' || fail "the start message did not close"
  e2e_wait_log '^line ' "$seen" > /dev/null || fail "the course drew no question"
}

# A first start that registers the member Ken (who practises romaji); sets $main.
e2e_first_run_ken() {
  e2e_start
  e2e_focus "$(e2e_wait_window 'お名前の登録' 20)"
  xdotool type --delay 30 "Ken"
  xdotool key --delay 50 Return
  e2e_focus "$(e2e_wait_window '利用者名登録' 10)"
  xdotool key --delay 50 Return
  main=$(e2e_wait_window 'Keyrova' 20)
  e2e_focus "$main"
}

# The same, then switches to the alphabet set through the options menu, with physical keys
# sent by $keys (keyrova-xtest-keys). Sets $main.
# Keycodes of the JIS keyboard: Alt 64, O 32, Return 36, Up 111, space 65.
e2e_first_run_alphabet() {
  e2e_first_run_ken
  e2e_open_menu 64+ 32 64-                         # ｵﾌﾟｼｮﾝ
  "$keys" 36                                       # 練習の指定
  e2e_focus "$(e2e_wait_window 'ローマ字練習か' 10)"
  "$keys" 111 111 65 36                            # 英字, OK
  e2e_wait_window 'Alphabet' 10 > /dev/null || fail "the alphabet set was not chosen"
  e2e_focus "$main"
}
