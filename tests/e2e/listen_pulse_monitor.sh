#!/usr/bin/env bash
# Live mode against a PulseAudio server of the test's own with two outputs, "Speakers" and
# "Phones" (null sinks): --list-devices names both monitors; --listen with no device captures the
# monitor of the default output (Phones), not the default source (set to the Speakers' monitor
# here), and paints beats from what is played there; a named monitor is captured as named, in
# full screen with --fullscreen.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
source "$(dirname "$E2E_SCRIPT")/pulse_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
e2e_start_window_manager
fixtures="$(dirname "$E2E_SCRIPT")/fixtures"

e2e_start_pulse speakers:Speakers phones:Phones
pactl set-default-sink phones
pactl set-default-source speakers.monitor
export SDL_AUDIODRIVER=pulseaudio

status=0
"$E2E_BIN/kalvora" --list-devices >"$E2E_TMP/list.out" 2>"$E2E_TMP/program.err" || status=$?
[ "$status" = 0 ] || e2e_fail "--list-devices: status $status"
for name in "Monitor of Speakers" "Monitor of Phones"; do
  grep -qx "$name" "$E2E_TMP/list.out" || e2e_fail "--list-devices does not list '$name': $(cat "$E2E_TMP/list.out")"
done
echo "ok: --list-devices lists $(paste -sd, "$E2E_TMP/list.out")"

# captured_source: the name of the source the program's capture stream reads, once there is one.
captured_source() {
  local deadline=$((SECONDS + 20)) index
  while :; do
    index=$(pactl list short source-outputs | awk 'NR == 1 { print $2 }')
    if [ -n "$index" ]; then
      pactl list short sources | awk -v i="$index" '$1 == i { print $2 }'
      return 0
    fi
    [ $SECONDS -lt $deadline ] || e2e_fail "no capture stream within 20 s"
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before capturing"
    sleep 0.05
  done
}

cc -O2 -o "$E2E_TMP/pcm_tool" "$fixtures/pcm_tool.c" -lm || e2e_fail "cannot build the PCM helper"
"$E2E_TMP/pcm_tool" clicks 40 44100 250 500 >"$E2E_TMP/clicks.raw" || e2e_fail "cannot make the click track"

live_log="$E2E_TMP/live.log"
KALVORA_LIVE_LOG="$live_log" e2e_start "$E2E_BIN/kalvora" --listen
window=$(e2e_wait_window Kalvora 30)
source=$(captured_source)
[ "$source" = phones.monitor ] || e2e_fail "--listen captures $source, not the default output's monitor"
grep -q "no monitor" "$E2E_TMP/program.err" && e2e_fail "--listen says it found no monitor"
# What the user hears: clicks played on the default output.
e2e_play_raw phones "$E2E_TMP/clicks.raw"
deadline=$((SECONDS + 30))
until [ -f "$live_log" ] && [ "$(wc -l <"$live_log")" -ge 8 ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "only $(cat "$live_log" 2>/dev/null | wc -l) beats logged within 30 s of clicks"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended while listening"
  e2e_player_playing || true
  sleep 0.1
done
xdotool mousemove --window "$window" 320 320
e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
kill "$E2E_PLAYER_PID" 2>/dev/null || true
E2E_PLAYER_PID=
echo "ok: --listen captured phones.monitor and logged $(wc -l <"$live_log") beats of the clicks played there"

e2e_start "$E2E_BIN/kalvora" --fullscreen --listen "Monitor of Speakers"
window=$(e2e_wait_window Kalvora 30)
e2e_wait_size "$window" 1024 768 10
source=$(captured_source)
[ "$source" = speakers.monitor ] || e2e_fail "--listen 'Monitor of Speakers' captures $source"
xdotool mousemove --window "$window" 320 320
e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
echo "ok: --fullscreen --listen 'Monitor of Speakers' captured speakers.monitor in full screen"
