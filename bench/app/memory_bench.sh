#!/usr/bin/env bash
# Resident memory of the installed, stripped program under a private Xvfb with a private
# sound server (null sink), as a learner uses it: once idle (the main window shown, 1.5 s
# later) and after one course (Speed Up -> ABC typed with physical keys to its result window
# and progress graph, back at the menu, 1.5 s later). Each figure is split by where the pages
# lie (/proc/<pid>/smaps, and /proc/<pid>/pagemap for the parts of the program's own file):
# the program's code and data, its built-in pictures, its built-in clips (Qt resources), Qt's
# libraries, other libraries, the sound module, fonts, fontconfig's caches, the heap
# (the break and malloc's anonymous arenas), other anonymous pages (stacks, Qt's pixmaps),
# the X shared-memory images (the windows' backing stores), the memory shared with the sound
# server. Medians over the rounds.
#   bench/app/memory_bench.sh <build dir> <keyrova-xtest-keys> [rounds]
# KEYROVA_BENCH_SOUND: pulseaudio (the default), pipewire or none. KEYROVA_BENCH_PROGRAMS
# names other builds of the program (unstripped, so that their symbols name the pictures),
# each measured in the same rounds, stripped, under its file name. KEYROVA_BENCH_ENV adds
# variables (NAME=value ...) to every start of the program. E2E_KEEP=1 keeps each copy
# of smaps.
source "$(dirname "$0")/../../tests/app/e2e_lib.sh"
source "$(dirname "$0")/../support/sound_servers.sh"
e2e_setup "$1"
cmake --install "$1" --prefix "$HOME/.local" --strip > "$E2E_ROOT/install-stripped.log"
keys=$2
bare=$1/bench/app/keyrova_bare_window # the floor: a bare Qt window of the same kind
rounds=${3:-5}
sound=${KEYROVA_BENCH_SOUND:-pulseaudio}
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
unstripped=("$1/app/keyrova") programs=("$E2E_PROGRAM") names=(keyrova)
if [ -n "${KEYROVA_BENCH_PROGRAMS:-}" ]; then
  read -r -a unstripped <<< "$KEYROVA_BENCH_PROGRAMS"
  programs=() names=()
  for build in "${unstripped[@]}"; do
    names+=("$(basename "$build")")
    strip -o "$HOME/.local/bin/${names[-1]}" "$build"
    programs+=("$HOME/.local/bin/${names[-1]}")
  done
fi


trap 'status=$?; sound_server_stop; (exit $status); e2e_teardown' EXIT
if [ "$sound" != none ]; then
  sound_server_available "$sound" || { echo "memory_bench: $sound is not installed" >&2; exit 77; }
  sound_server_start "$sound" "$E2E_ROOT/sound" || fail "no $sound server"
else
  export PULSE_SERVER=unix:$E2E_ROOT/no-server/native
  export PULSE_CLIENTCONFIG=$E2E_ROOT/pulse-client.conf
  echo "autospawn = no" > "$PULSE_CLIENTCONFIG"
fi

# "start size name" of the program's built-in pictures and clips, from its symbols.
regions() { # <unstripped program>
  nm -S "$1" | awk '$4 ~ /^keyrova_.*_pixels$/ { print $1, $2, "pictures" }
    $4 == "_ZL16qt_resource_data" { print $1, $2, "clips" }'
}
# Resident KB of [start, start + size) of the process's address space (pagemap: bit 63 is
# "present").
resident_range_kb() { # <pid> <start, decimal> <size>
  local first=$(($2 / 4096)) last=$((($2 + $3 + 4095) / 4096))
  dd if=/proc/"$1"/pagemap bs=8 skip="$first" count=$((last - first)) status=none \
    | od -An -v -tx8 -w8 | awk '{ if (substr($1, 1, 1) ~ /[89a-f]/) n++ } END { print n * 4 + 0 }'
}
# One line "total=KB part=KB ..." for the process.
snapshot() { # <pid> <program file> <unstripped program> <copy of smaps>
  local pid=$1 base pictures=0 clips=0 kb start size what
  cp /proc/"$pid"/smaps "$4"
  base=$(awk -v p="$2" '$6 == p && $3 == "00000000" { split($1, a, "-"); print a[1]; exit }' /proc/"$pid"/maps)
  while read -r start size what; do
    kb=$(resident_range_kb "$pid" $((0x$base + 0x$start)) $((0x$size)))
    [ "$what" = pictures ] && pictures=$((pictures + kb))
    [ "$what" = clips ] && clips=$((clips + kb))
  done < <(regions "$3")
  awk -v program="$2" -v pictures="$pictures" -v clips="$clips" '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "[anon]"); for (i = 7; i <= NF; i++) name = name " " $i
      if (name == program) part = "program"
      else if (name ~ /libkeyrova_sound/) part = "sound_module"
      else if (name ~ /libQt6/) part = "qt_libs"
      else if (name ~ /\.(ttf|otf|ttc|pfb|pfa)$/) part = "fonts"
      else if (name ~ /fontconfig.*\.cache-/) part = "fontconfig_cache"
      else if (name ~ /\.so(\.[0-9]+)*$/) part = "other_libs"
      else if (name == "[heap]") part = "heap"
      else if (name ~ /^\/SYSV/ || name ~ /^\/memfd:xorg/) part = "x_shm"
      else if (name ~ /^\/memfd:pulseaudio/) part = "sound_shm"
      else if (name == "[anon]") part = "anon"
      else if (name == "[stack]") part = "anon"
      else part = "other_files"
      next }
    /^Rss:/ { rss[part] += $2; total += $2 }
    END {
      rss["program"] -= pictures + clips
      printf "total=%d pictures=%d clips=%d", total, pictures, clips
      n = split("program qt_libs other_libs sound_module fonts fontconfig_cache heap anon x_shm sound_shm other_files", order, " ")
      for (i = 1; i <= n; i++) printf " %s=%d", order[i], rss[order[i]]
      printf "\n" }' "$4"
}

extra_env=(${KEYROVA_BENCH_ENV:-})
start_program() { # <program>
  E2E_PROGRAM=$1
  if [ ${#extra_env[@]} -gt 0 ]; then
    echo "---- start at $(date +%T.%N)" >> "$E2E_ROOT/app.log"
    env "${extra_env[@]}" "$E2E_PROGRAM" >> "$E2E_ROOT/app.log" 2>&1 &
    E2E_APP=$!
  else
    e2e_start
  fi
}

# After the last key: the result window, the message on a pass without misses and the
# progress graph, in the order the trial gives them, each closed as a learner would.
finish_course() {
  local deadline=$((SECONDS + 20)) window
  while [ $SECONDS -lt $deadline ]; do
    if window=$(xdotool search --onlyvisible --name '成  績  発  表' 2> /dev/null | head -n 1) && [ -n "$window" ]; then
      e2e_focus "$window"; "$keys" 65
    elif window=$(xdotool search --onlyvisible --name '^Keyrova$' 2> /dev/null | head -n 1) && [ -n "$window" ]; then
      e2e_focus "$window"; "$keys" 36
    elif window=$(xdotool search --onlyvisible --name '^Keyrova    Ken' 2> /dev/null | head -n 1) && [ -n "$window" ]; then
      e2e_focus "$window"; "$keys" 65
      e2e_wait_gone '^Keyrova    Ken' 10 || fail "the graph did not close"
      return 0
    fi
    sleep 0.1
  done
  fail "the course did not end in its progress graph"
}

e2e_first_run_alphabet
kill -TERM "$E2E_APP" # the normal close keeps the alphabet set
e2e_wait_exit 20 || fail "the program did not close"
for name in "${names[@]}"; do : > "$E2E_ROOT/$name.idle"; : > "$E2E_ROOT/$name.course"; done
abc=(38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60)
for round in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    start_program "${programs[$i]}"
    main=$(e2e_wait_window 'Keyrova' 20) || fail "no main window"
    sleep 1.5
    snapshot "$E2E_APP" "${programs[$i]}" "${unstripped[$i]}" \
      "$E2E_ROOT/smaps.${names[$i]}.$round.idle" >> "$E2E_ROOT/${names[$i]}.idle"
    e2e_focus "$main"
    e2e_open_menu 64+ 39 64-                                # Speed Up
    "$keys" 116 36                                          # -> ABC
    e2e_start_course
    for code in "${abc[@]}"; do "$keys" "$code" sleep:60; done
    finish_course
    e2e_wait_gone '^Keyrova    Ken' 10 || fail "the graph did not close"
    sleep 1.5
    snapshot "$E2E_APP" "${programs[$i]}" "${unstripped[$i]}" \
      "$E2E_ROOT/smaps.${names[$i]}.$round.course" >> "$E2E_ROOT/${names[$i]}.course"
    kill -9 "$E2E_APP"; wait "$E2E_APP" 2> /dev/null || true
    E2E_APP=
  done
  "$bare" > /dev/null 2>&1 &
  E2E_APP=$!
  e2e_wait_window 'Bare window' 20 > /dev/null || fail "no bare window"
  sleep 1.5
  snapshot "$E2E_APP" "$bare" "$bare" "$E2E_ROOT/smaps.bare.$round.idle" >> "$E2E_ROOT/bare.idle"
  kill -9 "$E2E_APP"; wait "$E2E_APP" 2> /dev/null || true
  E2E_APP=
done

# The median of each part over the rounds, in MB.
medians() { # <file>
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); order[i] = kv[1]; v[kv[1], NR] = kv[2] } n = NF }
    END { for (i = 1; i <= n; i++) { k = order[i]; m = 0
        for (r = 1; r <= NR; r++) a[r] = v[k, r]
        for (x = 1; x <= NR; x++) for (y = x + 1; y <= NR; y++) if (a[y] < a[x]) { t = a[x]; a[x] = a[y]; a[y] = t }
        m = (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)
        printf " %s %.1f", k, m / 1024 }
      printf "\n" }' "$1"
}
echo "resident memory (MB), installed stripped program, sound: $sound, $rounds rounds, medians"
echo "  bare window idle:    $(medians "$E2E_ROOT/bare.idle")"
for name in "${names[@]}"; do
  echo "  $name idle:         $(medians "$E2E_ROOT/$name.idle")"
  echo "  $name after ABC:    $(medians "$E2E_ROOT/$name.course")"
done
