#!/usr/bin/env bash
# The installed program with a Japanese input method switched to hiragana input (Mozc under
# IBus or under Fcitx 5): the name dialog takes "か" composed by the method from the keys
# k a, and a course in the main window still gets the raw keys and judges them, since the
# main window never lets the method compose.
#   input_method_test.sh <build dir> <keyrova-xtest-keys> ibus|fcitx <Qt plugin folder>
source "$(dirname "$0")/desktop_lib.sh"
build=$1 keys=$2 framework=$3 qt_plugins=$4
contexts=$qt_plugins/platforminputcontexts

case $framework in
ibus)
  desktop_need ibus ibus-daemon ibus
  desktop_need ibus-mozc /usr/lib/ibus-mozc/ibus-engine-mozc
  desktop_need libqt6gui6 "$contexts/libibusplatforminputcontextplugin.so"
  ;;
fcitx)
  desktop_need fcitx5 fcitx5 fcitx5-remote
  desktop_need dbus-bin dbus-send
  desktop_need fcitx5-mozc /usr/share/fcitx5/inputmethod/mozc.conf
  desktop_need fcitx5-frontend-qt6 "$contexts/libfcitx5platforminputcontextplugin.so"
  ;;
*) fail "unknown input method framework '$framework'" ;;
esac
desktop_need mozc-server /usr/lib/mozc/mozc_server

desktop_run_unprivileged "$build" "$keys" "$0" "$framework" "$qt_plugins"
desktop_private_bus "$0" "$build" "$keys" "$framework" "$qt_plugins"
desktop_setup "$build"
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

# --- The input method, on hiragana input ---------------------------------------------------

start_ibus() {
  # Mozc starts in direct input unless told otherwise.
  mkdir -p "$XDG_CONFIG_HOME/mozc"
  cat > "$XDG_CONFIG_HOME/mozc/ibus_config.textproto" << 'EOF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  rank : 80
}
active_on_launch: True
EOF
  ibus-daemon --daemonize=no --replace --panel=disable > "$E2E_ROOT/ibus.log" 2>&1 &
  desktop_wait_for "IBus daemon" 30 ibus address
  engine_is_mozc() { ibus engine mozc-jp > /dev/null 2>&1 || true; [ "$(ibus engine)" = mozc-jp ]; }
  desktop_wait_for "Mozc engine in IBus" 30 engine_is_mozc
  export QT_IM_MODULE=ibus
}

start_fcitx() {
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  cat > "$XDG_CONFIG_HOME/fcitx5/profile" << 'EOF'
[Groups/0]
Name=Default
Default Layout=jp
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-jp
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
  fcitx5 --replace --disable=classicui,kimpanel,notificationitem,notifications,clipboard \
    > "$E2E_ROOT/fcitx5.log" 2>&1 &
  # Asked without starting a second daemon through the bus.
  fcitx_on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 | grep -q 'boolean true'
  }
  desktop_wait_for "Fcitx 5 daemon" 30 fcitx_on_bus
  export QT_IM_MODULE=fcitx
}

"start_$framework"

# --- The name dialog composes -------------------------------------------------------------

# Keycodes: k 45, a 38, Return 36.
e2e_start
dialog=$(e2e_wait_window 'お名前の登録' 20) || fail "no name dialog"
e2e_focus "$dialog"
if [ "$framework" = fcitx ]; then
  # Fcitx turns the method on per text box: once the box has the focus, the method is opened
  # (fcitx5-remote tells 2 for an active method in the focused box).
  fcitx_active() { fcitx5-remote -o; [ "$(fcitx5-remote)" = 2 ]; }
  desktop_wait_for "active Mozc in the name box" 30 fcitx_active
fi
# Mozc's engine starts its conversion server once a text box has the focus.
desktop_wait_for "Mozc conversion server" 30 desktop_running /usr/lib/mozc/mozc_server
# With the method on, k a shows "か" being composed, the first Return commits it and the
# second is the dialog's OK. Without it the first Return would already be the OK.
"$keys" 45 38 36 36
e2e_focus "$(e2e_wait_window '利用者名登録' 20)" || fail "no confirmation of the name"
"$keys" 36
main=$(e2e_wait_window '^Keyrova' 20) || fail "no main window after the name"
e2e_focus "$main"

settings=$XDG_CONFIG_HOME/Keyrova/Keyrova.dat
ka_cp932=$'\x82\xa9'
LC_ALL=C grep -q "$ka_cp932" "$settings" \
  || fail "the name dialog did not take か from the input method (the stored name is not か)"

# --- A course in the main window judges the raw keys --------------------------------------

desktop_type_aiueo_course \
  || fail "the course did not judge the keys with $framework on (no result window)"
echo "input method $framework with Mozc: the name box composed か and the course judged raw keys"
