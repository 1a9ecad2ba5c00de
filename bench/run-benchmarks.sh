#!/usr/bin/env bash
# Builds and runs every benchmark; the start-up benchmark gets a private Xvfb.
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target benchmarks
# The server picks a free display and names it once it accepts clients (-displayfd); it does
# not reset when its last client leaves (-noreset), which would refuse the next client.
fifo=$(mktemp -u /tmp/keyrova-bench-display.XXXXXX)
mkfifo "$fifo"
exec {fd}<> "$fifo"
rm -f "$fifo"
Xvfb -displayfd "$fd" -noreset -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true' EXIT
n=
read -r -t 30 -u "$fd" n || { echo "Xvfb did not start" >&2; exit 1; }
exec {fd}<&-
export DISPLAY=":$n"
for bench in $(find "$build/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $(basename "$bench")"
  "$bench"
done
# CPU per key press against the bare window: its own Xvfb, physical keys through XTest.
if [ -x "$build/tools/xtest/keyrova-xtest-keys" ]; then
  echo "== key_cpu_bench.sh"
  bash "$(dirname "$0")/app/key_cpu_bench.sh" "$build" "$build/tools/xtest/keyrova-xtest-keys"
fi
