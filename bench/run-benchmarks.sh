#!/usr/bin/env bash
# Builds and runs every benchmark; the start-up benchmark gets a private Xvfb. The start-up,
# soak and key benchmarks run once per sound server installed (a private PulseAudio, a
# private PipeWire, each with a null sink, bench/support/sound_servers.sh), so that every
# clip is really played and the server's share is seen.
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/support/sound_servers.sh"
servers=()
for server in pulseaudio pipewire; do
  sound_server_available "$server" && servers+=("$server")
done
sound_dir=$(mktemp -d /tmp/keyrova-bench-sound.XXXXXX)
cmake --build "$build" --target benchmarks
# The server picks a free display and names it once it accepts clients (-displayfd); it does
# not reset when its last client leaves (-noreset), which would refuse the next client.
fifo=$(mktemp -u /tmp/keyrova-bench-display.XXXXXX)
mkfifo "$fifo"
exec {fd}<> "$fifo"
rm -f "$fifo"
Xvfb -displayfd "$fd" -noreset -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'sound_server_stop; kill $xvfb 2> /dev/null || true; rm -rf "$sound_dir"' EXIT
n=
read -r -t 30 -u "$fd" n || { echo "Xvfb did not start" >&2; exit 1; }
exec {fd}<&-
export DISPLAY=":$n"
for bench in $(find "$build/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort); do
  case $(basename "$bench") in
  bench_startup | bench_soak)
    for server in "${servers[@]}"; do
      echo "== $(basename "$bench") with $server"
      rm -rf "${sound_dir:?}/$server"
      sound_server_start "$server" "$sound_dir/$server"
      "$bench"
      sound_server_stop
    done
    ;;
  *)
    echo "== $(basename "$bench")"
    "$bench"
    ;;
  esac
done
# CPU per key press against the bare window: its own Xvfb, physical keys through XTest; with
# each sound server, and with none.
if [ -x "$build/tools/xtest/keyrova-xtest-keys" ]; then
  for server in "${servers[@]}" none; do
    echo "== key_cpu_bench.sh with $server"
    KEYROVA_BENCH_SOUND=$server bash "$(dirname "$0")/app/key_cpu_bench.sh" "$build" \
      "$build/tools/xtest/keyrova-xtest-keys"
  done
fi
# Resident memory of the installed program, idle and after a course, with each sound server.
if [ -x "$build/tools/xtest/keyrova-xtest-keys" ]; then
  for server in "${servers[@]}"; do
    echo "== memory_bench.sh with $server"
    KEYROVA_BENCH_SOUND=$server bash "$(dirname "$0")/app/memory_bench.sh" "$build" \
      "$build/tools/xtest/keyrova-xtest-keys"
  done
fi
# The ways of playing clips, side by side.
if [ -x "$build/bench/sound/keyrova_sound_paths" ]; then
  echo "== sound_path_bench.sh"
  bash "$(dirname "$0")/sound/sound_path_bench.sh" "$build"
fi
