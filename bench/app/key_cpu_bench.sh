#!/usr/bin/env bash
# CPU per key press, the program's and the X server's together, against a bare Qt window of
# the same kind receiving the same physical keys, measured in the same run, round by round
# (interleaved) under a private Xvfb; the times of all rounds summed (the scheduler's
# nanosecond run times, /proc/<pid>/task/*/schedstat, rather than 10 ms clock ticks). In a course (Speed Up -> ABC) the program gets
# 27 correct keys, then 20 wrong ones; the CPU the program and the server spend over the same
# time without keys (the course's timers) is shown apart and taken off. The same window with
# a caret that moves on each key press (bare_window --caret) shows what the least visible
# answer to a key costs.
#   bench/app/key_cpu_bench.sh <build dir> <keyrova-xtest-keys> [rounds]
# KEYROVA_BENCH_PROGRAM measures another build of the program in the same installed tree;
# KEYROVA_BENCH_BEFORE measures a second build as well, in the same rounds (before and after);
# KEYROVA_BENCH_BEFORE_SOUND a second sound module (libkeyrova_sound.so) with the same program,
# installed in a tree of its own beside the first.
# KEYROVA_BENCH_SOUND names the sound server the program plays on: pulseaudio (the default)
# or pipewire, private, with a null sink, or none (no server answers). The server's CPU
# counts with the program's and the X server's, for every window alike; its sink's monitor
# is recorded, and in each round the program is started once more to time the key's sound:
# from the XTest key to the first sound heard (keyrova-audio-bursts), the first key after
# the start apart.
source "$(dirname "$0")/../../tests/app/e2e_lib.sh"
source "$(dirname "$0")/../support/sound_servers.sh"
e2e_setup "$1"
keys=$2
rounds=${3:-5}
sound=${KEYROVA_BENCH_SOUND:-pulseaudio}
bursts_tool=$1/tools/audio/keyrova-audio-bursts
bare=$1/bench/app/keyrova_bare_window
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
if [ -n "${KEYROVA_BENCH_PROGRAM:-}" ]; then
  cp "$KEYROVA_BENCH_PROGRAM" "$HOME/.local/bin/keyrova.measured"
  E2E_PROGRAM=$HOME/.local/bin/keyrova.measured
fi
programs=("$E2E_PROGRAM") names=(keyrova)
if [ -n "${KEYROVA_BENCH_BEFORE:-}" ]; then
  cp "$KEYROVA_BENCH_BEFORE" "$HOME/.local/bin/keyrova.before"
  programs+=("$HOME/.local/bin/keyrova.before") names+=(before)
fi
if [ -n "${KEYROVA_BENCH_BEFORE_SOUND:-}" ]; then
  # The program finds its module in ../lib/keyrova and its data in ../share beside itself.
  tree=$HOME/.local/before-sound
  mkdir -p "$tree/bin" "$tree/lib/keyrova"
  cp "$E2E_PROGRAM" "$tree/bin/keyrova"
  cp "$KEYROVA_BENCH_BEFORE_SOUND" "$tree/lib/keyrova/libkeyrova_sound.so"
  ln -s ../share "$tree/share"
  programs+=("$tree/bin/keyrova") names+=(before-sound)
fi
correct=(38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59)
wrong=(38 38 38 38 38 38 38 38 38 38 38 38 38 38 38 38 38 38 38 38)

cpu() { # <pid>: microseconds on the CPU, all threads of the process, the X server and the sound server
  local own
  own=$(cat /proc/"$1"/task/*/schedstat /proc/"$E2E_XVFB"/task/*/schedstat 2> /dev/null \
    | awk '{ t += $1 } END { printf "%d", t / 1000 }')
  echo $((own + $(sound_server_cpu)))
}
soundServer() { # microseconds on the CPU of the sound server alone
  sound_server_cpu
}
server() { # microseconds on the CPU of the X server alone
  cat /proc/"$E2E_XVFB"/task/*/schedstat 2> /dev/null | awk '{ t += $1 } END { printf "%d", t / 1000 }'
}
send() { # <keycodes...>: each pressed and released, 60 ms apart
  local args=() k
  for k in "$@"; do args+=("$k" sleep:60); done
  "$keys" "${args[@]}"
}
# Prints the CPU time (µs) of the pause, of the correct keys and of the wrong keys, then the
# X server's share of the correct and of the wrong keys.
measure() { # <pid>
  local t0 t1 t2 t3 x1 x2 x3 s1 s2 s3
  t0=$(cpu "$1"); sleep 1.62; t1=$(cpu "$1"); x1=$(server); s1=$(soundServer)
  send "${correct[@]}"; t2=$(cpu "$1"); x2=$(server); s2=$(soundServer)
  send "${wrong[@]}"; t3=$(cpu "$1"); x3=$(server); s3=$(soundServer)
  echo $((t1 - t0)) $((t2 - t1)) $((t3 - t2)) $((x2 - x1)) $((x3 - x2)) $((s2 - s1)) $((s3 - s2))
}

# --- The sound server, its monitor recorded -------------------------------------------------
trap 'sound_server_stop; e2e_teardown' EXIT
: > "$E2E_ROOT/bursts.txt"
if [ "$sound" != none ]; then
  sound_server_available "$sound" || { echo "key_cpu_bench: $sound is not installed" >&2; exit 77; }
  sound_server_start "$sound" "$E2E_ROOT/sound" || fail "no $sound server"
  rate=$(pactl info | sed -n 's/^Default Sample Specification: .* \([0-9]*\)Hz$/\1/p')
  parec --device="$SOUND_SINK.monitor" --raw --format=s16le --channels=1 --rate="${rate:-44100}" \
    --latency-msec=5 2>> "$E2E_ROOT/parec.log" | "$bursts_tool" "${rate:-44100}" 300 40 \
    > "$E2E_ROOT/bursts.txt" &
  sleep 1
else
  export PULSE_SERVER=unix:$E2E_ROOT/no-server/native
  export PULSE_CLIENTCONFIG=$E2E_ROOT/pulse-client.conf
  echo "autospawn = no" > "$PULSE_CLIENTCONFIG"
fi
# Presses a key and prints how many ms after it the next sound was heard ("-" for none in 3 s):
# the first sound that reached the recorder after the key. The sink hands its monitor a whole
# block of its mix at once, so the start worked out from the samples can lie up to a block
# before the key; the sound began at the key then.
press_and_listen() { # <keycode>
  local seen stamp line deadline=$((SECONDS + 3))
  seen=$(wc -l < "$E2E_ROOT/bursts.txt")
  stamp=$("$keys" stamp "$1")
  while :; do
    line=$(tail -n +"$((seen + 1))" "$E2E_ROOT/bursts.txt" | awk -v t="$stamp" '$6 >= t' | head -n 1)
    [ -n "$line" ] && break
    [ $SECONDS -ge $deadline ] && { echo -; return; }
    sleep 0.02
  done
  awk -v s="$(echo "$line" | cut -d' ' -f2)" -v t="$stamp" \
    'BEGIN { printf "%.1f\n", (s > t ? s - t : 0) * 1000 }'
}
: > "$E2E_ROOT/latency.txt"; : > "$E2E_ROOT/first.txt"

e2e_first_run_alphabet
kill -TERM "$E2E_APP" # the normal close keeps the alphabet set
e2e_wait_exit 20 || fail "the program did not close"
: > "$E2E_ROOT/bare.txt"; : > "$E2E_ROOT/caret.txt"
for name in "${names[@]}"; do : > "$E2E_ROOT/$name.txt"; done
for round in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    E2E_PROGRAM=${programs[$i]}
    e2e_start
    main=$(e2e_wait_window 'Keyrova' 20) || fail "no main window"
    e2e_focus "$main"
    e2e_open_menu 64+ 39 64-                                # Speed Up
    "$keys" 116 36                                          # -> ABC
    e2e_start_course
    measure "$E2E_APP" >> "$E2E_ROOT/${names[$i]}.txt"
    kill -9 "$E2E_APP"; wait "$E2E_APP" 2> /dev/null || true
  done
  if [ "$sound" != none ]; then
    # The key's sound, in a fresh start: the first key apart, then keys 400 ms apart.
    E2E_PROGRAM=${programs[0]}
    e2e_start
    main=$(e2e_wait_window 'Keyrova' 20) || fail "no main window"
    e2e_focus "$main"
    e2e_open_menu 64+ 39 64-                                # Speed Up
    "$keys" 116 36                                          # -> ABC
    e2e_start_course
    sleep 0.5
    press_and_listen "${correct[0]}" >> "$E2E_ROOT/first.txt"
    for k in "${correct[@]:1:12}"; do
      sleep 0.4
      press_and_listen "$k" >> "$E2E_ROOT/latency.txt"
    done
    kill -9 "$E2E_APP"; wait "$E2E_APP" 2> /dev/null || true
  fi

  for floor in bare caret; do
    "$bare" "--$floor" > /dev/null 2>&1 &
    E2E_APP=$!
    e2e_focus "$(e2e_wait_window 'Bare window' 20)"
    measure "$E2E_APP" >> "$E2E_ROOT/$floor.txt"
    kill -9 "$E2E_APP"; wait "$E2E_APP" 2> /dev/null || true
    E2E_APP=
  done
done
perKey() { # <file> <column> <keys per round>: ms
  awk -v c="$2" -v n="$3" -v r="$rounds" '{ t += $c } END { printf "%.3f", t / 1000 / (n * r) }' "$1"
}
echo "CPU per key press, program + X server + sound server ($sound), ms, $rounds interleaved rounds (${KEYROVA_BENCH_PROGRAM:-the program built here})"
for f in "${names[@]}" bare caret; do
  printf '  %-8s pause %s   correct keys %s (X server %s, sound server %s)   wrong keys %s (X server %s, sound server %s)\n' "$f" \
    "$(perKey "$E2E_ROOT/$f.txt" 1 27)" "$(perKey "$E2E_ROOT/$f.txt" 2 27)" \
    "$(perKey "$E2E_ROOT/$f.txt" 4 27)" "$(perKey "$E2E_ROOT/$f.txt" 6 27)" \
    "$(perKey "$E2E_ROOT/$f.txt" 3 20)" "$(perKey "$E2E_ROOT/$f.txt" 5 20)" \
    "$(perKey "$E2E_ROOT/$f.txt" 7 20)"
done
medianOf() { grep -v '^-$' "$1" | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
if [ "$sound" != none ]; then
  printf '  key to its sound (%s): median %s ms over %s keys (%s unheard); the first key after the start: median %s ms (%s)\n' \
    "$sound" "$(medianOf "$E2E_ROOT/latency.txt")" "$(grep -vc '^-$' "$E2E_ROOT/latency.txt")" \
    "$(grep -c '^-$' "$E2E_ROOT/latency.txt")" "$(medianOf "$E2E_ROOT/first.txt")" "$(tr '\n' ' ' < "$E2E_ROOT/first.txt")"
fi
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
compare() { # <measured> <floor>
  local k=$E2E_ROOT/$1.txt b=$E2E_ROOT/$2.txt
  printf '  %s to the %s window: correct keys %sx, wrong keys %sx, correct keys less the pause %sx\n' \
    "$1" "$2" "$(ratio "$(perKey "$k" 2 27)" "$(perKey "$b" 2 27)")" \
    "$(ratio "$(perKey "$k" 3 20)" "$(perKey "$b" 3 20)")" \
    "$(ratio "$(awk '{ t += $2 - $1 } END { print t }' "$k")" "$(awk '{ t += $2 - $1 } END { print t }' "$b")")"
}
for name in "${names[@]}" caret; do compare "$name" bare; done
for name in "${names[@]}"; do compare "$name" caret; done
# The same ratios round by round (each round's keys against the same round's caret window),
# and their median, which one slow round moves less than the sums above.
roundRatios() { # <measured> <column>: one ratio a round
  paste -d' ' "$E2E_ROOT/$1.txt" "$E2E_ROOT/caret.txt" | awk -v c="$2" '{ printf "%.2f\n", ($(c + 7) > 0 ? $c / $(c + 7) : 0) }'
}
for name in "${names[@]}"; do
  printf '  %s to the caret window, median of the rounds: correct keys %sx (%s), wrong keys %sx (%s)\n' "$name" \
    "$(roundRatios "$name" 2 | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
    "$(roundRatios "$name" 2 | tr '\n' ' ' | sed 's/ $//')" \
    "$(roundRatios "$name" 3 | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
    "$(roundRatios "$name" 3 | tr '\n' ' ' | sed 's/ $//')"
done
