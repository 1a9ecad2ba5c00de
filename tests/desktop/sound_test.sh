#!/usr/bin/env bash
# The installed program with a sound server of its own whose only output is a null sink, the
# server of a learner's desktop: PulseAudio, or PipeWire with its PulseAudio service
# (pipewire-pulse) and its session manager WirePlumber, as Debian 12's desktops run it. The
# program finds the output (its sound dialog shows no notice); in voice mode a correct key of
# a romaji course speaks its kana, in click mode a key clicks. The sink's monitor is recorded
# and every sound in it is found with the time it began, so the test prints how long after
# each key press the sound was heard (the speed target itself lives in the benchmarks).
#   sound_test.sh <build dir> <keyrova-xtest-keys> <keyrova-audio-bursts> [pulseaudio|pipewire]
source "$(dirname "$0")/desktop_lib.sh"
build=$1 keys=$2 bursts_tool=$3 server=${4:-pulseaudio}
case $server in
  pulseaudio) desktop_need pulseaudio pulseaudio ;;
  pipewire)
    desktop_need pipewire-bin pipewire
    desktop_need pipewire-pulse pipewire-pulse
    desktop_need wireplumber wireplumber
    ;;
  *) echo "unknown sound server $server" >&2; exit 2 ;;
esac
desktop_need pulseaudio-utils pactl parec
desktop_need imagemagick convert import

desktop_private_bus "$0" "$build" "$keys" "$bursts_tool" "$server"
desktop_setup "$build"
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

# --- A private sound server with a null sink, and its monitor recorded ----------------------

mkdir -p "$XDG_RUNTIME_DIR/pulse"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
if [ "$server" = pulseaudio ]; then
  cat > "$E2E_ROOT/server.pa" << EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native
load-module module-null-sink sink_name=keyrova_test rate=44100 channels=2
set-default-sink keyrova_test
EOF
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
    --disallow-module-loading -F "$E2E_ROOT/server.pa" > "$E2E_ROOT/pulseaudio.log" 2>&1 &
  desktop_wait_for "sound server" 30 pactl info
else
  # PipeWire in the private runtime folder; the recorder's mono downmix of the stereo sink is
  # normalized, so that a voice at -1 dB on both channels does not clip.
  mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d"
  printf 'stream.properties = {\n    channelmix.normalize = true\n}\n' \
    > "$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d/keyrova-test.conf"
  pipewire > "$E2E_ROOT/pipewire.log" 2>&1 &
  desktop_wait_for "PipeWire" 30 test -S "$XDG_RUNTIME_DIR/pipewire-0"
  wireplumber > "$E2E_ROOT/wireplumber.log" 2>&1 &
  pipewire-pulse > "$E2E_ROOT/pipewire-pulse.log" 2>&1 &
  desktop_wait_for "PipeWire's PulseAudio service" 30 pactl info
  # The module is loaded before its sink is known by name: the default is set once the sink
  # is listed (set earlier, the server answers "Not supported").
  pactl load-module module-null-sink sink_name=keyrova_test rate=44100 channels=2 > /dev/null
  sink_ready() { pactl list short sinks | grep -q keyrova_test; }
  desktop_wait_for "the null sink" 30 sink_ready
  pactl set-default-sink keyrova_test
fi

bursts=$E2E_ROOT/bursts.txt
: > "$bursts"
parec --device=keyrova_test.monitor --raw --format=s16le --channels=1 --rate=44100 \
  --latency-msec=5 2>> "$E2E_ROOT/parec.log" | tee "$E2E_ROOT/monitor.raw" \
  | "$bursts_tool" 44100 300 40 > "$bursts" &
recording() { [ -n "$(pactl list short source-outputs)" ]; }
desktop_wait_for "recording of the sink" 30 recording
# Until a client asks for less, the null sink renders its mix up to 2 s ahead; the recorder
# asks for 5 ms, but what was rendered before stays, so a sound within 2 s after the
# recording began would be heard only once the sink has caught up. A learner's desktop sink
# has long been running when the first key comes.
sleep 2

# Presses a key and waits for the sound it makes: the first one that reached the recorder
# after the key. Prints "<ms after the key> <ms long> <peak> <zero crossings a second>". The
# null sink hands its monitor a whole block of its mix at once, so a sound that began at once
# can be worked out to have begun up to a block before the key; it began at the key then.
press_and_listen() { # <keycode> <what, for the message>
  local seen stamp line start duration peak crossings
  seen=$(wc -l < "$bursts")
  stamp=$("$keys" stamp "$1")
  local deadline=$((SECONDS + 10))
  while :; do
    line=$(tail -n +"$((seen + 1))" "$bursts" | awk -v t="$stamp" '$6 >= t' | head -n 1)
    [ -n "$line" ] && break
    [ $SECONDS -ge $deadline ] && fail "no sound after $2"
    sleep 0.02
  done
  read -r _ start duration peak crossings _ <<< "$line"
  awk -v s="$start" -v t="$stamp" 'BEGIN { printf "%.1f ", (s > t ? s - t : 0) * 1000 }'
  echo "$duration $peak $crossings"
}

latencies=()
# The clips tell themselves apart: the voices are brought to -1 dB (a peak near 29000), the
# vowels last about 240 ms and cross zero fewer than 2000 times a second; the click is a
# 25 ms tick of 2400 Hz (near 4800 crossings a second) at -3 dB (a peak near 23000). The
# wrong-key buzz is a 110 Hz tone at -4 dB. Each must be heard whole, not only its start.
check_sound() { # <keycode> <what> <voice|click>
  local heard latency duration peak crossings
  heard=$(press_and_listen "$1" "$2")
  read -r latency duration peak crossings <<< "$heard"
  echo "$2: heard $latency ms after the key, $duration ms long, peak $peak, $crossings zero crossings/s"
  latencies+=("$latency")
  case $3 in
  voice)
    awk -v d="$duration" -v p="$peak" -v z="$crossings" \
      'BEGIN { exit !(d >= 200 && p >= 26000 && z < 3000) }' || fail "$2 was not a spoken kana"
    ;;
  click)
    awk -v d="$duration" -v p="$peak" -v z="$crossings" \
      'BEGIN { exit !(d >= 15 && d <= 60 && p >= 15000 && p < 25000 && z >= 3500) }' || fail "$2 was not the click"
    ;;
  esac
}

# --- Voice mode: the kana of each correct key is spoken --------------------------------------

e2e_first_run_ken # a new member has voice mode
e2e_open_menu 64+ 39 64-                                    # ｽﾋﾟｰﾄﾞｱｯﾌﾟ
e2e_open_menu 114                                           # -> あいうえお
"$keys" 36
e2e_start_course
e2e_wait_window 'Speed Up  AIUEO' 10 > /dev/null || fail "the course did not start"
# Keycodes: a 38, i 31, u 30, e 26, o 32.
check_sound 38 "あ in voice mode" voice
check_sound 31 "い in voice mode" voice
check_sound 30 "う in voice mode" voice

# --- Click mode, chosen in the sound dialog ---------------------------------------------------

dialog=$(desktop_open_sound_dialog) || fail "no sound dialog"
[ "$(desktop_sound_notice_pixels "$dialog")" -eq 0 ] \
  || fail "the sound dialog says that no sound output was found"
e2e_focus "$dialog"
# The dialog opens with the focus on the chosen option, the voice; Down (116) moves to the
# click and chooses it, Return (36) closes the dialog.
"$keys" 116 36                                              # キー入力音を出す, OK
e2e_wait_gone '音 声 コントロール' || fail "the sound dialog did not close"
# The course's menu opens again at あいうえお: the course starts anew, from あ.
e2e_wait_windows 3 10 || fail "the course's menu did not open again after the sound dialog"
"$keys" 36
e2e_start_course
check_sound 38 "あ in click mode" click
check_sound 31 "い in click mode" click

# The end of the session closes the program the normal way, its sound connection with it,
# and what it put into the server's sample cache (PulseAudio's) goes with it.
program=$E2E_APP
kill -TERM "$E2E_APP"
e2e_wait_exit 20 || fail "the program did not close"
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with status $E2E_STATUS at its close"
left=$(pactl list short samples | grep -c "keyrova-$program-" || true)
[ "$left" -eq 0 ] || fail "the program left $left clips in the sound server's sample cache"

median=$(printf '%s\n' "${latencies[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "sound after a key press ($server): median $median ms over ${#latencies[@]} presses" \
  "(the first sound of the run: ${latencies[0]} ms)"
