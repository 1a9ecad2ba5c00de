# Private sound servers for the benchmarks, each with a null sink as its only output so that
# every clip is really played, and its monitor there to be recorded. Source this file.
#   sound_server_start <pulseaudio|pipewire> <folder>   sets PULSE_SERVER, SOUND_SERVER_PIDS
#                                                       (comma-separated), SOUND_SINK, and
#                                                       XDG_RUNTIME_DIR for PipeWire
#   sound_server_stop                                   ends what sound_server_start started
#   sound_server_cpu                                    µs on the CPU of all its processes
#   sound_server_available <pulseaudio|pipewire>        true when its programs are installed
# The servers get a runtime folder of their own and no session bus, and never touch the
# user's own sound server.

sound_server_available() {
  case $1 in
  pulseaudio) command -v pulseaudio > /dev/null && command -v pactl > /dev/null ;;
  pipewire)
    command -v pipewire > /dev/null && command -v pipewire-pulse > /dev/null \
      && command -v wireplumber > /dev/null && command -v pactl > /dev/null \
      && command -v dbus-daemon > /dev/null
    ;;
  *) return 1 ;;
  esac
}

sound_server_started_pids=()
sound_server_bus_pid=

sound_server_wait() { # <seconds>: until the server answers
  local deadline=$((SECONDS + $1))
  until pactl info > /dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

sound_server_start() { # <pulseaudio|pipewire> <folder>
  local kind=$1 dir=$2
  mkdir -p "$dir/run/pulse"
  chmod 700 "$dir/run"
  export PULSE_SERVER=unix:$dir/run/pulse/native
  export PULSE_CLIENTCONFIG=$dir/client.conf
  echo "autospawn = no" > "$PULSE_CLIENTCONFIG"
  SOUND_SINK=keyrova_bench
  sound_server_started_pids=()
  case $kind in
  pulseaudio)
    cat > "$dir/server.pa" << EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/run/pulse/native
load-module module-null-sink sink_name=$SOUND_SINK rate=44100 channels=2
set-default-sink $SOUND_SINK
EOF
    HOME=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
      --disallow-exit --disallow-module-loading -F "$dir/server.pa" > "$dir/pulseaudio.log" 2>&1 &
    sound_server_started_pids+=($!)
    ;;
  pipewire)
    # PipeWire, its PulseAudio service and the session manager, in a runtime folder of their
    # own and a session bus of their own (the session manager needs one); the null sink is
    # made through the PulseAudio service, as a desktop would.
    local bus=unix:path=$dir/run/bus
    dbus-daemon --session --nofork --nopidfile --address="$bus" > "$dir/dbus.log" 2>&1 &
    sound_server_bus_pid=$!
    local env=(env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$dir/run" HOME="$dir"
      XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" PIPEWIRE_RUNTIME_DIR="$dir/run"
      DISPLAY= WAYLAND_DISPLAY=)
    mkdir -p "$dir/config" "$dir/state"
    until [ -S "$dir/run/bus" ]; do sleep 0.02; done
    "${env[@]}" pipewire > "$dir/pipewire.log" 2>&1 &
    sound_server_started_pids+=($!)
    local deadline=$((SECONDS + 20))
    until [ -S "$dir/run/pipewire-0" ]; do
      [ $SECONDS -ge $deadline ] && { echo "PipeWire did not start" >&2; return 1; }
      sleep 0.05
    done
    "${env[@]}" wireplumber > "$dir/wireplumber.log" 2>&1 &
    sound_server_started_pids+=($!)
    "${env[@]}" pipewire-pulse > "$dir/pipewire-pulse.log" 2>&1 &
    sound_server_started_pids+=($!)
    ;;
  *)
    echo "unknown sound server $kind" >&2
    return 1
    ;;
  esac
  sound_server_wait 30 || { echo "the $kind server did not answer" >&2; return 1; }
  if [ "$kind" = pipewire ]; then
    pactl load-module module-null-sink sink_name=$SOUND_SINK > /dev/null
    pactl set-default-sink $SOUND_SINK
    deadline=$((SECONDS + 20))
    until [ "$(pactl get-default-sink 2> /dev/null)" = "$SOUND_SINK" ]; do
      [ $SECONDS -ge $deadline ] && { echo "no null sink on PipeWire" >&2; return 1; }
      sleep 0.05
    done
  fi
  SOUND_SERVER_PIDS=$(IFS=,; echo "${sound_server_started_pids[*]}")
  export SOUND_SERVER_PIDS SOUND_SINK
}

sound_server_cpu() {
  local pid
  for pid in "${sound_server_started_pids[@]}"; do
    cat /proc/"$pid"/task/*/schedstat 2> /dev/null
  done | awk '{ t += $1 } END { printf "%d", t / 1000 }'
}

sound_server_stop() {
  local pid
  for pid in "${sound_server_started_pids[@]}"; do
    kill "$pid" 2> /dev/null || true
  done
  for pid in "${sound_server_started_pids[@]}"; do
    wait "$pid" 2> /dev/null || true
  done
  sound_server_started_pids=()
  if [ -n "$sound_server_bus_pid" ]; then
    kill "$sound_server_bus_pid" 2> /dev/null || true
    wait "$sound_server_bus_pid" 2> /dev/null || true
    sound_server_bus_pid=
  fi
}
