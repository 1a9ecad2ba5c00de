#!/usr/bin/env bash
# Runs a command with a private sound server whose only output is a null sink
# (bench/support/sound_servers.sh), KEYROVA_TEST_SOUND_SERVER naming it; 77 (skipped) when
# the server is not installed.
#   with_sound_server.sh <pulseaudio|pipewire> <command...>
set -euo pipefail
source "$(dirname "$0")/../../bench/support/sound_servers.sh"
server=$1
shift
sound_server_available "$server" || { echo "$server is not installed" >&2; exit 77; }
dir=$(mktemp -d /tmp/keyrova-sound-server.XXXXXX)
trap 'sound_server_stop; rm -rf "$dir"' EXIT
sound_server_start "$server" "$dir"
KEYROVA_TEST_SOUND_SERVER=$server "$@"
