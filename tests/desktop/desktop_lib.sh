# Helpers for the tests that run the installed program on a real desktop's services (an input
# method, a sound server), built on the end-to-end helpers. Each test starts its own X server,
# D-Bus session and daemons in a private folder and ends every process it started, found by
# the folder's name in their environment (daemons that detach themselves are found too).
# A test skips (exit 77) only when a Debian package it needs is not installed.
set -euo pipefail
DESKTOP_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$DESKTOP_LIB_DIR/../app/e2e_lib.sh"

desktop_skip() { # <reason>
  echo "SKIP: $*"
  exit 77
}

# Skips unless each file or command exists; names the Debian package that brings it.
desktop_need() { # <package> <command or absolute path>...
  local package=$1 item
  shift
  for item in "$@"; do
    if [[ $item == /* ]]; then
      [ -e "$item" ] || desktop_skip "$item is missing: install the Debian package $package"
    else
      command -v "$item" > /dev/null || desktop_skip "$item is missing: install the Debian package $package"
    fi
  done
}

# Mozc's server refuses to run as root (it exits at once when its effective user is 0), so a
# test run by root installs the program into a private folder, hands the folder to the
# unprivileged user nobody and runs itself again as that user. Sets DESKTOP_STAGE for the
# second run. Returns only in the run that does the test.
desktop_run_unprivileged() { # <build dir> <keyrova-xtest-keys> <script> <arguments...>
  local build=$1 keys_tool=$2 script=$3 stage status=0
  shift 3
  [ "$(id -u)" -eq 0 ] || return 0
  [ -z "${DESKTOP_STAGE:-}" ] || return 0
  command -v setpriv > /dev/null || desktop_skip "setpriv is missing: install the Debian package util-linux"
  stage=$(mktemp -d /tmp/keyrova-desktop.XXXXXX)
  mkdir -p "$stage/home" "$stage/tests/app" "$stage/tests/desktop"
  cmake --install "$build" --prefix "$stage/home/.local" > "$stage/install.log"
  cp "$keys_tool" "$stage/"
  cp "$DESKTOP_LIB_DIR/../app/e2e_lib.sh" "$stage/tests/app/"
  cp "$DESKTOP_LIB_DIR"/*.sh "$stage/tests/desktop/"
  chown -R 65534:65534 "$stage"
  chmod 755 "$stage"
  DESKTOP_STAGE=$stage setpriv --reuid=65534 --regid=65534 --clear-groups -- \
    bash "$stage/tests/desktop/$(basename "$script")" "$build" "$stage/$(basename "$keys_tool")" "$@" \
    || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 77 ]; then rm -rf "$stage"; fi
  exit "$status"
}

# Runs the script again inside a private D-Bus session bus of its own.
desktop_private_bus() { # <script> <arguments...>
  [ -n "${DESKTOP_BUS:-}" ] && return 0
  desktop_need dbus-daemon dbus-run-session
  DESKTOP_BUS=1 exec dbus-run-session -- bash "$@"
}

# Like e2e_setup, with the program installed by desktop_run_unprivileged when there is one.
desktop_setup() { # <build dir>
  E2E_BUILD=$1
  if [ -n "${DESKTOP_STAGE:-}" ]; then
    E2E_ROOT=$DESKTOP_STAGE
  else
    E2E_ROOT=$(mktemp -d /tmp/keyrova-desktop.XXXXXX)
  fi
  trap desktop_teardown EXIT
  export HOME=$E2E_ROOT/home
  export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
  export XDG_RUNTIME_DIR=$E2E_ROOT/run
  export KEYROVA_DESKTOP_TEST_ROOT=$E2E_ROOT # marks every process this test starts
  # and the services the bus starts on demand
  dbus-update-activation-environment KEYROVA_DESKTOP_TEST_ROOT HOME XDG_CONFIG_HOME \
    XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR 2> /dev/null || true
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export KEYROVA_KEYBOARD=jp
  unset QT_QPA_PLATFORM QT_IM_MODULE XMODIFIERS GTK_IM_MODULE
  : > "$E2E_ROOT/app.log"
  [ -x "$HOME/.local/bin/keyrova" ] \
    || cmake --install "$E2E_BUILD" --prefix "$HOME/.local" > "$E2E_ROOT/install.log"
  E2E_PROGRAM=$HOME/.local/bin/keyrova
  e2e_start_x
}

# The processes this test started and that still run: their environment names its folder.
desktop_own_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if { tr '\0' '\n' < "$environ"; } 2> /dev/null | grep -qxF "KEYROVA_DESKTOP_TEST_ROOT=$E2E_ROOT"; then
      echo "$pid"
    fi
  done
}

# How many pixels of a window have the colour (#RRGGBB), from a screenshot: within 10% of it,
# since unhinted text has few pixels of exactly its colour.
desktop_color_pixels() { # <window id> <colour>
  local shot=$E2E_ROOT/window.png
  import -window "$1" "$shot" 2> /dev/null || { echo 0; return; }
  convert "$shot" -fuzz 10% -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2> /dev/null || echo 0
}

# The sound dialog, once painted (its dark blue headings show), tells whether its red notice
# "音声出力ﾃﾞﾊﾞｲｽが認知されませんので、..." is shown: prints the notice's pixels.
desktop_sound_notice_pixels() { # <dialog window id>
  local deadline=$((SECONDS + 10))
  until [ "$(desktop_color_pixels "$1" '#000080')" -gt 0 ]; do
    [ $SECONDS -ge $deadline ] && fail "the sound dialog was not painted"
    sleep 0.05
  done
  desktop_color_pixels "$1" '#C00000'
}

# Whether one of the test's processes runs the program file.
desktop_running() { # <absolute path>
  local pid
  for pid in $(desktop_own_processes); do
    [ "$(readlink "/proc/$pid/exe" 2> /dev/null)" = "$1" ] && return 0
  done
  return 1
}

desktop_teardown() {
  local status=$? pid logs
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -n "${E2E_XVFB:-}" ]; then
    timeout 10 import -window root "$E2E_ROOT/failure.png" 2> /dev/null || true
  fi
  for pid in $(desktop_own_processes); do
    kill "$pid" 2> /dev/null || true
  done
  wait 2> /dev/null || true
  for pid in $(desktop_own_processes); do # one that ignored SIGTERM
    kill -s KILL "$pid" 2> /dev/null || true
  done
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    for logs in "$E2E_ROOT"/*.log; do
      echo "---- $(basename "$logs") ----" >&2
      tail -n 60 "$logs" >&2 || true
    done
    echo "kept $E2E_ROOT" >&2
  elif [ -z "${E2E_KEEP:-}" ] && [ -z "${DESKTOP_STAGE:-}" ]; then
    rm -rf "$E2E_ROOT"
  fi
  exit "$status"
}

# Waits until a command succeeds.
desktop_wait_for() { # <what, for the message> <seconds> <command...>
  local what=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  shift 2
  until "$@" > /dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && fail "no $what within $seconds s"
    sleep 0.05
  done
}

# From the focused main window: ｽﾋﾟｰﾄﾞｱｯﾌﾟ -> あいうえお, typed without a miss with the key
# tool in $keys, up to its result window. Fails the test when the course does not start; returns
# 1 when no result window comes.
desktop_type_aiueo_course() {
  # Keycodes: Alt 64, S 39, Right 114, Return 36; a 38, i 31, u 30, e 26, o 32.
  e2e_open_menu 64+ 39 64-                                  # ｽﾋﾟｰﾄﾞｱｯﾌﾟ
  e2e_open_menu 114                                         # -> あいうえお
  "$keys" 36
  e2e_start_course
  e2e_wait_window 'Speed Up  AIUEO' 10 > /dev/null || fail "the course did not start"
  local syllable code
  for syllable in a i u e o a i u e o a i u e o o e u i a o e u i a o e u i a; do
    case $syllable in a) code=38 ;; i) code=31 ;; u) code=30 ;; e) code=26 ;; o) code=32 ;; esac
    "$keys" "$code" sleep:60
  done
  e2e_wait_window '成  績  発  表' 20 > /dev/null
}

# From the focused main window: ｵﾌﾟｼｮﾝ -> 音声 ON / OFF; prints the sound dialog's window id.
desktop_open_sound_dialog() {
  # Keycodes: Alt 64, O 32, Down 116, Return 36.
  e2e_open_menu 64+ 32 64-                                  # ｵﾌﾟｼｮﾝ
  "$keys" 116 116 116 36                                    # 音声 ON / OFF
  e2e_wait_window '音 声 コントロール' 10
}
