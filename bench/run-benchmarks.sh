#!/usr/bin/env bash
# Builds and runs every benchmark; the start-up benchmark gets a private Xvfb.
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target benchmarks
n=$(for i in $(seq 150 199); do [ -e /tmp/.X11-unix/X$i ] || { echo $i; break; }; done)
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
for bench in $(find "$build/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $(basename "$bench")"
  "$bench"
done
