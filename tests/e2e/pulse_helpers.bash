# Shared by the end-to-end tests that need a sound server: a PulseAudio server of the
# test's own, its socket and state in the test's folder, with null outputs (sinks) to play into
# and capture the monitors of. Source after window_helpers.bash and e2e_enter_xvfb.

# e2e_start_pulse SINK:DESCRIPTION...: starts the server (again, after e2e_stop_pulse) and waits
# until it answers. The first call sets up the folders.
e2e_start_pulse() {
  if [ -z "${E2E_PULSE_SINKS:-}" ]; then
    for tool in pulseaudio pactl paplay; do
      command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps.sh installs it)"
    done
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime" HOME="$E2E_TMP/home"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
    E2E_PULSE_SINKS=("$@")
    trap e2e_end_pulse_and_cleanup EXIT
  fi
  local loads=() sink
  for sink in "${E2E_PULSE_SINKS[@]}"; do
    loads+=("--load=module-null-sink sink_name=${sink%%:*} sink_properties=device.description=${sink#*:}")
  done
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
    --load=module-native-protocol-unix "${loads[@]}" >>"$E2E_TMP/pulse.log" 2>&1 &
  E2E_PULSE_PID=$!
  local deadline=$((SECONDS + 20))
  until pactl info >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { cat "$E2E_TMP/pulse.log" >&2; e2e_fail "the PulseAudio server did not start"; }
    sleep 0.1
  done
}

# e2e_stop_pulse: ends the server at once, as a crash would.
e2e_stop_pulse() {
  [ -n "${E2E_PULSE_PID:-}" ] || return 0
  kill -9 "$E2E_PULSE_PID" 2>/dev/null || true
  wait "$E2E_PULSE_PID" 2>/dev/null || true
  E2E_PULSE_PID=
}

e2e_end_pulse_and_cleanup() {
  [ -z "${E2E_PLAYER_PID:-}" ] || kill "$E2E_PLAYER_PID" 2>/dev/null || true
  e2e_stop_pulse
  e2e_cleanup
}

# e2e_play_raw SINK FILE: plays 16-bit stereo 44.1 kHz raw sound on the sink in the background.
e2e_play_raw() {
  paplay --raw --format=s16le --rate=44100 --channels=2 --device="$1" "$2" 2>"$E2E_TMP/player.err" &
  E2E_PLAYER_PID=$!
}

# e2e_player_playing: true while the sound plays; once it has ended, false, or the test fails
# when the player failed (a server that refused it), so that missing beats are not blamed on the
# program.
e2e_player_playing() {
  [ -n "${E2E_PLAYER_PID:-}" ] || return 1
  kill -0 "$E2E_PLAYER_PID" 2>/dev/null && return 0
  local status=0
  wait "$E2E_PLAYER_PID" || status=$?
  E2E_PLAYER_PID=
  [ "$status" = 0 ] || e2e_fail "paplay failed (status $status): $(cat "$E2E_TMP/player.err")"
  return 1
}
