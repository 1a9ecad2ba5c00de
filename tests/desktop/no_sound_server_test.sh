#!/usr/bin/env bash
# The installed program where no sound server answers (and none may be started on demand):
# it starts, the sound dialog shows its notice that no sound output was found, and a course
# runs to its result window, silently.
#   no_sound_server_test.sh <build dir> <keyrova-xtest-keys>
source "$(dirname "$0")/desktop_lib.sh"
build=$1 keys=$2
desktop_need imagemagick convert

desktop_setup "$build"
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
# A server address where nothing listens, and no server started by the sound library.
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/no-server/native
export PULSE_CLIENTCONFIG=$E2E_ROOT/pulse-client.conf
echo "autospawn = no" > "$PULSE_CLIENTCONFIG"
unset PIPEWIRE_REMOTE

e2e_first_run_ken

dialog=$(desktop_open_sound_dialog) || fail "no sound dialog"
[ "$(desktop_sound_notice_pixels "$dialog")" -gt 0 ] \
  || fail "the sound dialog shows no notice that no sound output was found"
e2e_focus "$dialog"
"$keys" 9                                                   # Escape
e2e_wait_gone '音 声 コントロール' || fail "the sound dialog did not close"
e2e_focus "$main"

desktop_type_aiueo_course || fail "the course did not end in its result window"
echo "no sound server: the notice is shown and a course runs to its result"
