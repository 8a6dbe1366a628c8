#!/usr/bin/env bash
# How soon the recorder takes a key's time, and what its waiting costs, in a real window under
# Xvfb. Taps COUNT keys through XTest into the recorder (the first one starts the recording) and
# matches the moment each was sent with the moment the recorder read the clock for it
# (KALVORA_KEY_LATENCY=1; the keys are 8, which records a beat and chooses nothing, and a last
# Escape). Prints median
# and max of the outside figure (XTest send to clock read, microseconds) and of the program's own
# (SDL event stamp to clock read, whole milliseconds), the first key's on its own, and the
# recorder's CPU use while it waits for the first key and while it records.
# Usage: bash bench/key_latency.sh <bin dir> [COUNT=50]
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/../tests/e2e/recorder_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
count=${2:-50}
export KALVORA_KEY_LATENCY=1

cc -O2 -o "$E2E_TMP/tapper" "$(dirname "$E2E_SCRIPT")/../tests/e2e/recorder_tapper.c" -lX11 -lXtst ||
  e2e_fail "cannot build the key tapper"
recorder_prepare "$E2E_BIN"
recorder_to_info_screen 30

# CPU% of the program over a few seconds: user and system clock ticks from /proc.
cpu_percent() {
  local seconds=$1 before after
  before=$(awk '{print $14 + $15}' "/proc/$E2E_PID/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$E2E_PID/stat")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}'
}
waiting_cpu=$(cpu_percent 5)
# The first key XTest sends into a fresh display reaches the program a few milliseconds later
# than the rest (once; the keyboard set-up behind XTest, not the recorder). Shift queues no
# character, so pressing it first leaves the recorder waiting and the measurement to the recorder.
"$E2E_TMP/tapper" 0 Shift_L >/dev/null
sleep 0.5
"$E2E_TMP/tapper" 0 8 >"$E2E_TMP/sent"  # starts the recording
recording_cpu=$(cpu_percent 5)
taps=()
for ((i = 2; i < count; i++)); do taps+=(100 8); done
taps+=(100 Escape)  # ends the recording; taken like any other key
"$E2E_TMP/tapper" "${taps[@]}" >>"$E2E_TMP/sent"
sleep 1

# Escape ended the recording and was forgotten with the other keys; pressed again, held, it ends
# the playback that followed.
xdotool keydown Escape
e2e_wait_exit 60
xdotool keyup Escape

grep '^kalvora: key latency' "$E2E_TMP/program.err" | head -n "$count" >"$E2E_TMP/taken" || true
[ "$(wc -l <"$E2E_TMP/taken")" = "$count" ] || e2e_fail "the recorder took $(wc -l <"$E2E_TMP/taken") of $count keys"
# median and max of a column of numbers
stats() { sort -n | awk '{v[NR] = $1} END {printf "median %.3f ms, max %.3f ms", v[int((NR + 1) / 2)] / 1000, v[NR] / 1000}'; }
paste "$E2E_TMP/sent" <(sed 's/.*clock read at \([0-9]*\) us.*/\1/' "$E2E_TMP/taken") |
  awk '{print $2 - $1}' >"$E2E_TMP/latencies"
outside=$(stats <"$E2E_TMP/latencies")
first=$(head -n 1 "$E2E_TMP/latencies")
inside=$(sed 's/.*key latency \(-\?[0-9]*\) ms.*/\1/' "$E2E_TMP/taken" | awk '{print $1 * 1000}' | stats)
echo "keys: $count (every 100 ms)"
echo "XTest send to clock read: $outside"
echo "first key (ends the wait): $(awk -v v="$first" 'BEGIN {printf "%.3f", v / 1000}') ms"
echo "SDL event stamp to clock read: $inside (1 ms resolution)"
echo "CPU while waiting for the first key: $waiting_cpu %"
echo "CPU while recording, between keys: $recording_cpu %"
