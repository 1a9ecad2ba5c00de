#!/usr/bin/env bash
# Runs the fuzz targets of a KEYROVA_FUZZ build one after another, each bounded in executions
# and in time, on its seeds and the corpus it has grown so far. Crashing inputs land in
# <build>/fuzz/<target>_artifacts; the log of each run in <build>/fuzz/<target>.log.
# Usage: tools/run-fuzzers.sh [build-dir] [executions] [seconds] [target...]
set -euo pipefail
build=${1:-build-fuzz}
runs=${2:-1000000}
seconds=${3:-3600}
shift $(($# < 3 ? $# : 3))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_keyrova_dat fuzz_strok_dat fuzz_romajiset fuzz_key_layout fuzz_filename_dat
           fuzz_text_conversion fuzz_key_figures)
fi
# The targets write their input to a scratch folder on every run: in memory, that takes half
# the time it takes on disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
for target in "${targets[@]}"; do
  dir="$build/fuzz"
  mkdir -p "$dir/${target}_corpus" "$dir/${target}_artifacts"
  echo "== $target"
  status=0
  nice "$dir/$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/${target}_artifacts/" "$dir/${target}_corpus" "$dir/${target}_seeds" \
    > "$dir/$target.log" 2>&1 || status=$?
  grep -E "^(Done|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)" "$dir/$target.log" || true
  echo "exit $status"
done
