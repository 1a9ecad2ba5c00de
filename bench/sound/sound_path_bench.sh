#!/usr/bin/env bash
# Runs sound_path_bench for each way of playing clips, interleaved round by round, under a
# private PulseAudio and (where installed) a private PipeWire, each with a null sink; prints
# every round's line and the medians per server and way.
#   bench/sound/sound_path_bench.sh <build dir> [rounds] [plays]
# (the ways: cache, stream, held and canberra, see sound_path_bench.cpp)
set -euo pipefail
build=$1 rounds=${2:-5} plays=${3:-60}
source "$(dirname "$0")/../support/sound_servers.sh"
bench=$build/bench/sound/keyrova_sound_paths
clips=("$build/sound/500.wav" "$build/sound/2001.wav" "$build/sound/500.wav" "$build/sound/2002.wav")
work=$(mktemp -d /tmp/keyrova-sound-paths.XXXXXX)
trap 'sound_server_stop; rm -rf "$work"' EXIT
ways=(cache stream held)
ldd "$bench" | grep -q libcanberra && ways+=(canberra)
# KEYROVA_BENCH_WAYS="cache held" measures only these.
[ -n "${KEYROVA_BENCH_WAYS:-}" ] && read -r -a ways <<< "$KEYROVA_BENCH_WAYS"
for server in pulseaudio pipewire; do
  sound_server_available "$server" || { echo "$server: not installed, skipped"; continue; }
  for round in $(seq "$rounds"); do
    for way in "${ways[@]}"; do
      rm -rf "$work/$server" && mkdir -p "$work/$server"
      sound_server_start "$server" "$work/$server"
      "$bench" "$way" "$plays" 350 "$SOUND_SERVER_PIDS" "${clips[@]}" | sed "s/^/$server round $round: /" \
        | tee -a "$work/results.txt"
      sound_server_stop
    done
  done
done
echo "medians over $rounds rounds of $plays plays, 350 ms apart:"
for server in pulseaudio pipewire; do
  for way in "${ways[@]}"; do
    grep "^$server round [0-9]*: way $way " "$work/results.txt" > "$work/one.txt" || continue
    med() { # <name>: the median of the value after it
      awk -v name="$1" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }' "$work/one.txt" \
        | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    }
    printf '  %-10s %-8s client %s  server %s  total %s ms/play   heard after %s ms, the first play after %s ms\n' \
      "$server" "$way" "$(med client)" "$(med server)" "$(med total)" "$(med latency)" "$(med first)"
  done
done
