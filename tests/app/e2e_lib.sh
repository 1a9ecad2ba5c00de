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
  # Where the program keeps the history, the best records and the weak-key figures.
  E2E_RECORDS=$XDG_DATA_HOME/keyrova/records
  export XDG_RUNTIME_DIR=$E2E_ROOT/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export KEYROVA_KEYBOARD=jp
  unset QT_QPA_PLATFORM
  : > "$E2E_ROOT/app.log"
  cmake --install "$E2E_BUILD" --prefix "$HOME/.local" > "$E2E_ROOT/install.log"
  E2E_PROGRAM=$HOME/.local/bin/keyrova
  e2e_start_x
  e2e_start_wm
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

# E2E_WM=openbox: a window manager on the private X server, started after it, so that the
# program runs as on a desktop (framed windows, the focus given by the manager). Unset, empty
# or "bare": none.
e2e_start_wm() {
  case ${E2E_WM:-bare} in
    '' | bare) return 0 ;;
    openbox) ;;
    *) fail "unknown window manager E2E_WM=$E2E_WM" ;;
  esac
  command -v openbox > /dev/null || fail "openbox is not installed (tools/install-test-deps.sh)"
  openbox --sm-disable > "$E2E_ROOT/wm.log" 2>&1 &
  E2E_WM_PID=$!
  # It manages the screen once the root window names its check window.
  local deadline=$((SECONDS + 20))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; do
    [ $SECONDS -ge $deadline ] && fail "openbox did not start"
    kill -0 "$E2E_WM_PID" 2> /dev/null || fail "openbox ended: $(cat "$E2E_ROOT/wm.log")"
    sleep 0.05
  done
}

# On failure: a screenshot of the screen as it was, the X server's and the program's logs;
# the test's folder is kept (with the screenshot and the question log) and named.
e2e_teardown() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "${E2E_XVFB:-}" ]; then
    timeout 10 import -window root "$E2E_ROOT/failure.png" 2> /dev/null || true
  fi
  [ -n "${E2E_APP:-}" ] && kill "$E2E_APP" 2> /dev/null || true
  [ -n "${E2E_WM_PID:-}" ] && kill "$E2E_WM_PID" 2> /dev/null || true
  [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2> /dev/null || true
  wait 2> /dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "---- Xvfb log (${DISPLAY:-no display}) ----" >&2
    cat "$E2E_ROOT/xvfb.log" >&2 2> /dev/null || true
    if [ -s "$E2E_ROOT/wm.log" ]; then
      echo "---- window manager log ----" >&2
      cat "$E2E_ROOT/wm.log" >&2 2> /dev/null || true
    fi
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

# Starts the program like e2e_start, watched: whoever waits, its exit status lands in
# $E2E_ROOT/exit.<pid>, so that a test can read it from any subshell (e2e_wait_exit_of). The
# ids of all programs started so far are in $E2E_ROOT/started.*.
e2e_start_watched() {
  E2E_STARTS=$(($(ls "$E2E_ROOT"/started.* 2> /dev/null | wc -l) + 1))
  local pidfile=$E2E_ROOT/started.$E2E_STARTS
  echo "---- start $E2E_STARTS at $(date +%T.%N)" >> "$E2E_ROOT/app.log"
  (
    "$E2E_PROGRAM" >> "$E2E_ROOT/app.log" 2>&1 &
    echo $! > "$pidfile.new" && mv "$pidfile.new" "$pidfile"
    status=0
    wait $! || status=$?
    echo "$status" > "$E2E_ROOT/exit.$(cat "$pidfile")"
  ) &
  while [ ! -s "$pidfile" ]; do sleep 0.01; done
  E2E_APP=$(cat "$pidfile")
}

# Waits until a program started by e2e_start_watched has ended; E2E_STATUS is its status.
e2e_wait_exit_of() { # <pid> [seconds]
  local deadline=$((SECONDS + ${2:-10}))
  until [ -s "$E2E_ROOT/exit.$1" ]; do
    [ $SECONDS -ge $deadline ] && { echo "the program ($1) did not end within ${2:-10} s" >&2; return 1; }
    sleep 0.05
  done
  E2E_STATUS=$(cat "$E2E_ROOT/exit.$1")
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

# The program's visible windows that are not menus (menus are override-redirect popups), one
# "id title" a line. The lines are gathered first and written at once: a reader that stops at
# its first match (grep -q) would otherwise end the listing with SIGPIPE before its last line,
# and with pipefail the match would count as no match.
e2e_program_windows() {
  local id lines=
  for id in $(xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null); do
    xwininfo -id "$id" 2> /dev/null | grep -q 'Override Redirect State: yes' && continue
    lines+="$id $(xdotool getwindowname "$id" 2> /dev/null)"$'\n'
  done
  printf '%s' "$lines"
}

# The program's open menus (override-redirect popups), one "id x y width height" a line,
# written at once as above.
e2e_menu_popups() {
  local id lines=
  for id in $(xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null); do
    xwininfo -id "$id" 2> /dev/null | grep -q 'Override Redirect State: yes' || continue
    lines+=$(xwininfo -id "$id" | awk -v id="$id" '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print id, x, y, w, h }')$'\n'
  done
  printf '%s' "$lines"
}

# Waits until the program shows a window (not a menu) whose title matches; prints its id.
e2e_wait_program_window() { # <title regex> [seconds]
  local deadline=$((SECONDS + ${2:-10})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(e2e_program_windows | awk -v re="$1" '{ id = $1; sub(/^[0-9]+ /, ""); if ($0 ~ re) { print id; exit } }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    if ! kill -0 "$E2E_APP" 2> /dev/null; then
      echo "the program ended while waiting for a window '$1'" >&2; return 1
    fi
    sleep 0.05
  done
  echo "no window '$1' within ${2:-10} s; the program's windows: $(e2e_program_windows | cut -d' ' -f2- | paste -sd'|')" >&2
  return 1
}

# Waits until the program shows no window (not a menu) whose title matches.
e2e_wait_program_window_gone() { # <title regex> [seconds]
  local deadline=$((SECONDS + ${2:-10}))
  while e2e_program_windows | cut -d' ' -f2- | grep -qE -- "$1"; do
    [ $SECONDS -ge $deadline ] && { echo "a window '$1' is still shown after ${2:-10} s" >&2; return 1; }
    sleep 0.05
  done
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

# Closes the program through the end menu of its window <main>: Alt+X opens "終了(&X)", E
# chooses "終了(&E)".
e2e_close_by_end_menu() { # <main window id>
  e2e_focus "$1"
  local before
  before=$(e2e_windows)
  xdotool key alt+x
  e2e_wait_windows $((before + 1)) 10 || fail "the end menu did not open"
  xdotool key e
  e2e_wait_exit 10 || fail "the end menu did not close the program"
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

# Waits until the question log has a line after its first `skip` lines that matches the
# extended regex; prints "number:line" of the first such line.
e2e_wait_log_first() { # <extended regex> [skip] [seconds]
  local deadline=$((SECONDS + ${3:-10})) skip=${2:-0} hit
  while [ $SECONDS -lt $deadline ]; do
    hit=$(tail -n +"$((skip + 1))" "$KEYROVA_QUESTION_LOG" 2> /dev/null | grep -nE -m 1 -- "$1" || true)
    if [ -n "$hit" ]; then echo "$((skip + ${hit%%:*})):${hit#*:}"; return 0; fi
    sleep 0.05
  done
  echo "no question-log line '$1' within ${3:-10} s" >&2
  return 1
}

# The same for a line that is exactly `text`; prints its number.
e2e_wait_log_exact() { # <text> [skip] [seconds]
  local deadline=$((SECONDS + ${3:-10})) skip=${2:-0} n
  while [ $SECONDS -lt $deadline ]; do
    n=$(tail -n +"$((skip + 1))" "$KEYROVA_QUESTION_LOG" 2> /dev/null | grep -nFx -m 1 -- "$1" | cut -d: -f1 || true)
    if [ -n "$n" ]; then echo "$((skip + n))"; return 0; fi
    sleep 0.05
  done
  echo "no question-log line '$1' within ${3:-10} s" >&2
  return 1
}

# The question-log lines after the first `skip` that begin with `prefix` (fixed text).
e2e_log_since() { # <prefix> <skip>
  tail -n +"$(($2 + 1))" "$KEYROVA_QUESTION_LOG" 2> /dev/null | awk -v p="$1" 'index($0, p) == 1'
}

e2e_log_lines() {
  wc -l < "$KEYROVA_QUESTION_LOG" 2> /dev/null || echo 0
}

e2e_screenshot() { # <file> [window id]
  import -window "${2:-root}" "$1" 2> /dev/null || true
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The fields of record n (from 1; the last when n is 0 or left out) of Strok.dat or Max.dat:
# member, course code, course identity, correct keys, misses.
e2e_record_fields() { # <file> [n]
  local count n at
  count=$(($(stat -c %s "$1") / 21))
  n=${2:-0}
  [ "$n" -gt 0 ] || n=$count
  at=$(((n - 1) * 21))
  echo $(od -An -tu1 -j"$at" -N1 "$1") $(od -An -td2 -j$((at + 9)) -N8 "$1")
}

# Physical keys of the JIS keyboard, as keyrova-xtest-keys arguments, for one character: the
# alphabet set's letters (either case: the set ignores it), digits and unshifted symbols.
e2e_letter_keys() { # <character>
  case $1 in
    a | A) echo 38 ;; b | B) echo 56 ;; c | C) echo 54 ;; d | D) echo 40 ;; e | E) echo 26 ;;
    f | F) echo 41 ;; g | G) echo 42 ;; h | H) echo 43 ;; i | I) echo 31 ;; j | J) echo 44 ;;
    k | K) echo 45 ;; l | L) echo 46 ;; m | M) echo 58 ;; n | N) echo 57 ;; o | O) echo 32 ;;
    p | P) echo 33 ;; q | Q) echo 24 ;; r | R) echo 27 ;; s | S) echo 39 ;; t | T) echo 28 ;;
    u | U) echo 30 ;; v | V) echo 55 ;; w | W) echo 25 ;; x | X) echo 53 ;; y | Y) echo 29 ;;
    z | Z) echo 52 ;; 1) echo 10 ;; 2) echo 11 ;; 3) echo 12 ;; 4) echo 13 ;; 5) echo 14 ;;
    6) echo 15 ;; 7) echo 16 ;; 8) echo 17 ;; 9) echo 18 ;; 0) echo 19 ;; -) echo 20 ;;
    ^) echo 21 ;; '\') echo 132 ;; @) echo 34 ;; '[') echo 35 ;; ';') echo 47 ;; :) echo 48 ;;
    ']') echo 51 ;; ,) echo 59 ;; .) echo 60 ;; /) echo 61 ;; ' ') echo 65 ;;
    *) return 1 ;;
  esac
}

# The same for the kana set: each kana on its key, the shifted ones with Shift (50).
e2e_kana_keys() { # <character>
  case $1 in
    ぬ) echo 10 ;; ふ) echo 11 ;; あ) echo 12 ;; う) echo 13 ;; え) echo 14 ;; お) echo 15 ;;
    や) echo 16 ;; ゆ) echo 17 ;; よ) echo 18 ;; わ) echo 19 ;; ほ) echo 20 ;; へ) echo 21 ;;
    ー) echo 132 ;; た) echo 24 ;; て) echo 25 ;; い) echo 26 ;; す) echo 27 ;; か) echo 28 ;;
    ん) echo 29 ;; な) echo 30 ;; に) echo 31 ;; ら) echo 32 ;; せ) echo 33 ;; ゛) echo 34 ;;
    ゜) echo 35 ;; ち) echo 38 ;; と) echo 39 ;; し) echo 40 ;; は) echo 41 ;; き) echo 42 ;;
    く) echo 43 ;; ま) echo 44 ;; の) echo 45 ;; り) echo 46 ;; れ) echo 47 ;; け) echo 48 ;;
    む) echo 51 ;; つ) echo 52 ;; さ) echo 53 ;; そ) echo 54 ;; ひ) echo 55 ;; こ) echo 56 ;;
    み) echo 57 ;; も) echo 58 ;; ね) echo 59 ;; る) echo 60 ;; め) echo 61 ;; ろ) echo 97 ;;
    ' ') echo 65 ;; ・) echo 50+ 61 50- ;; ぁ) echo 50+ 12 50- ;; ぅ) echo 50+ 13 50- ;;
    ぇ) echo 50+ 14 50- ;; ぉ) echo 50+ 15 50- ;; ゃ) echo 50+ 16 50- ;; ゅ) echo 50+ 17 50- ;;
    ょ) echo 50+ 18 50- ;; を) echo 50+ 19 50- ;; ぃ) echo 50+ 26 50- ;; 「) echo 50+ 35 50- ;;
    」) echo 50+ 51 50- ;; っ) echo 50+ 52 50- ;; 、) echo 50+ 59 50- ;; 。) echo 50+ 60 50- ;;
    *) return 1 ;;
  esac
}

# Types a text with physical keys, one call of keyrova-xtest-keys (in $keys): `keys_of`
# names the function that gives the keys of one character; `pause` ms between characters.
e2e_type() { # <keys_of function> <text> [pause ms]
  local -a args=()
  local i k
  for ((i = 0; i < ${#2}; i++)); do
    k=$("$1" "${2:i:1}") || fail "no key for '${2:i:1}' in '$2'"
    args+=($k "sleep:${3:-30}")
  done
  [ ${#args[@]} -eq 0 ] || "$keys" "${args[@]}"
}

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
