#!/usr/bin/env bash
# The capture path's delay and pace against a PulseAudio server of its own with one null output
# ("Speakers"): bench/capture_bench plays clicks on it and captures its monitor, as live mode does.
# Usage: bash bench/capture_latency.sh <bin dir> [benchmark options...]
set -euo pipefail
bin=$(realpath "$1")
shift
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
  >"$work/pulse.log" 2>&1 &
pulse_pid=$!
trap 'kill "$pulse_pid" 2>/dev/null || true; wait "$pulse_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
deadline=$((SECONDS + 20))
until pactl info >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || { cat "$work/pulse.log" >&2; echo "the PulseAudio server did not start" >&2; exit 1; }
  sleep 0.1
done
SDL_AUDIODRIVER=pulseaudio "$bin/capture_bench" "$@"
