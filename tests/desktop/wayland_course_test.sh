#!/usr/bin/env bash
# The program as a Wayland client typed with physical keys: weston runs as a window of a
# private X server (its x11 backend passes X keycodes on as evdev codes), keyrova-xtest-keys
# presses keys by X keycode. A registered member opens the romaji course "あいうえお" of
# "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" through the menus, types it with one deliberate miss, answers the result
# and the graph, types the review, and gets the course's menu back; the judge counts 30
# correct keys and 1 miss in Strok.dat, as under X11.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/../app/e2e_lib.sh" # e2e_start_x, e2e_wait_log
program=$1 prepare_home=$2 keys=$3
wl_setup
E2E_ROOT=$WL_ROOT
e2e_start_x
WL_PIDS+=("$E2E_XVFB")

home=$WL_ROOT/home
"$prepare_home" "$home" || fail "could not prepare the learner's home"
wl_start_weston x11-backend.so --use-pixman --width=1024 --height=768
wl_wait "weston's window" 20 xdotool search --onlyvisible --class weston \
  || fail "weston shows no window on the X server"
weston_window=$(xdotool search --onlyvisible --class weston | sed -n 1p)
xdotool windowfocus --sync "$weston_window"
xdotool mousemove --window "$weston_window" 1000 700 # off the program's windows

grabs=$WL_ROOT/grabs windows=$WL_ROOT/grabs/windows.log
export KEYROVA_QUESTION_LOG=$WL_ROOT/question.log
env -u DISPLAY HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
  QT_QPA_PLATFORM=wayland KEYROVA_KEYBOARD=jp KEYROVA_WINDOW_GRAB="$grabs" \
  "$program" > "$WL_ROOT/program.log" 2>&1 &
app=$!
WL_PIDS+=("$app")

shown() { grep -c "^$1 " "$windows" 2> /dev/null || true; }
# Presses keys, waits until one more window of the class has been shown and painted, then
# releases them. A menu opened by a key must ask for its grab while the key is down: weston
# takes only the serial of the latest key event, and Qt asks with that of the press.
keys_showing() { # <class> <keycodes...>
  local class=$1 before k
  shift
  before=$(shown "$class")
  for k in "$@"; do "$keys" "$k+"; done
  wl_wait "$class shown by keys $*" 20 eval '[ "$(shown "$class")" -gt "$before" ]' \
    || fail "keys $* showed no $class"
  for ((k = $#; k >= 1; k--)); do "$keys" "${!k}-"; done
}

# Answers a window with the space bar once it has the keyboard focus.
answer_when_active() { # <class> <what>
  wl_wait "$2 with the keyboard focus" 20 grep -q "^active $1 " "$windows" \
    || fail "no $2 with the keyboard focus"
  "$keys" 65
}

wl_wait "main window with the keyboard focus" 60 grep -q '^active keyrova::app::KeyboardWindow ' \
  "$windows" || fail "the main window never got the keyboard focus"
# Keycodes: Alt 64, S 39, Right 114, Return 36, space 65; a 38, i 31, u 30, e 26, o 32, x 53.
keys_showing QMenu 64 39                      # Alt+S: ｽﾋﾟｰﾄﾞｱｯﾌﾟ
keys_showing QMenu 114                        # -> あいうえお
keys_showing QMessageBox 36                   # the course's start message
# Weston hands the keyboard back to the main window a moment after the message has gone;
# keys sent before then would be lost.
seen=$(e2e_log_lines) active=$(shown 'active keyrova::app::KeyboardWindow')
answer_when_active QMessageBox "start message"
e2e_wait_log '^line ' "$seen" > /dev/null || fail "the course drew no question"
wl_wait "main window active again" 20 \
  eval '[ "$(shown "active keyrova::app::KeyboardWindow")" -gt "$active" ]' \
  || fail "the main window did not get the keyboard back after the start message"

code() { case $1 in a) echo 38 ;; i) echo 31 ;; u) echo 30 ;; e) echo 26 ;; o) echo 32 ;; esac; }
"$keys" 53 sleep:100 # the deliberate miss on the first あ
for s in a i u e o a i u e o a i u e o o e u i a o e u i a o e u i a; do
  "$keys" "$(code $s)" sleep:60
done
answer_when_active keyrova::lesson::ResultForm "result window"
seen=$(e2e_log_lines) active=$(shown 'active keyrova::app::KeyboardWindow')
answer_when_active 'keyrova::records::GraphWindow' "progress graph"
# The review asks for the missed あ; once it is typed, the course's menu comes back by itself.
# The program opens the menu and then its submenu while the key is down, as a learner's is;
# weston refuses a menu once the key is up, so on a loaded machine the submenu may stay closed
# (as the README says) and only the course's menu is required here.
e2e_wait_log '^line あ$' "$seen" > /dev/null || fail "the review did not show the missed あ"
wl_wait "main window active again" 20 \
  eval '[ "$(shown "active keyrova::app::KeyboardWindow")" -gt "$active" ]' \
  || fail "the main window did not get the keyboard back after the graph"
menus=$(shown QMenu)
keys_showing QMenu 38
wl_wait "the course's menu" 20 eval '[ "$(shown QMenu)" -ge $((menus + 1)) ]' \
  || fail "the course's menu did not come back after the review"

strok=$home/share/keyrova/records/Strok.dat
e2e_wait_size "$strok" 21 20 || fail "Strok.dat does not hold one record"
# member 0, course code 2001 (romaji, course 1), course 1, 30 correct keys, 1 miss
fields=$(od -An -tu1 -N1 "$strok"; od -An -td2 -j9 -N8 "$strok")
[ "$(echo $fields)" = "0 2001 1 30 1" ] || fail "Strok.dat holds '$(echo $fields)'"
if grep -E 'qt\.qpa\.wayland' "$WL_ROOT/program.log" >&2; then
  fail "the program warned about what Wayland does not allow"
fi
echo "wayland course: passed"
