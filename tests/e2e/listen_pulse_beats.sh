#!/usr/bin/env bash
# Live mode through a PulseAudio server of the test's own (a null output, "Speakers"): a 120 BPM
# click track played there with paplay is captured from the output's monitor with no frame lost
# (KALVORA_CAPTURE_STATS counts them) and as fast as it plays, and the beats logged on the capture
# timeline are 500 ms apart. Then the server is killed: one line on stderr, the window says it;
# started again, the program captures again by itself and logs the beats of new clicks, without
# a second line, the time it was away counted as lost. Last, the output is suspended for two
# seconds while the clicks play: the capture's timing jumps, the two seconds count as lost, and
# the beats after it keep their pace.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
source "$(dirname "$E2E_SCRIPT")/pulse_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
fixtures="$(dirname "$E2E_SCRIPT")/fixtures"

e2e_start_pulse speakers:Speakers
export SDL_AUDIODRIVER=pulseaudio
cc -O2 -o "$E2E_TMP/pcm_tool" "$fixtures/pcm_tool.c" -lm || e2e_fail "cannot build the PCM helper"
"$E2E_TMP/pcm_tool" clicks 30 44100 250 500 >"$E2E_TMP/clicks.raw" || e2e_fail "cannot make the click track"

live_log="$E2E_TMP/live.log"
KALVORA_LIVE_LOG="$live_log" KALVORA_CAPTURE_STATS=1 e2e_start "$E2E_BIN/kalvora" --listen
window=$(e2e_wait_window Kalvora 30)
xdotool mousemove --window "$window" 320 320

# last_stats: "FRAMES LOST" from the latest of the program's once-a-second capture lines.
last_stats() {
  sed -n 's/^kalvora: capture: \([0-9]*\) frames, \([0-9]*\) lost, .*/\1 \2/p' "$E2E_TMP/program.err" | tail -n 1
}
# wait_playing SECONDS: waits for the clicks to end (the program still running).
wait_playing() {
  local deadline=$((SECONDS + $1))
  while e2e_player_playing; do
    [ $SECONDS -lt $deadline ] || e2e_fail "paplay still playing after $1 s"
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended while listening"
    sleep 0.2
  done
}

read -r frames_before _ < <(last_stats) || frames_before=0
started=$(date +%s.%N)
e2e_play_raw speakers "$E2E_TMP/clicks.raw"
wait_playing 120
sleep 1.5  # the next capture line
read -r frames lost < <(last_stats) || e2e_fail "no capture line on stderr"
ended=$(date +%s.%N)
[ "$lost" = 0 ] || e2e_fail "the capture lost $lost frames"
# Capture keeps the sound's pace: as many frames as seconds passed (10 % either way is far
# beyond any real device's drift; lost sound falls far outside it).
awk -v f="$((frames - frames_before))" -v a="$started" -v b="$ended" 'BEGIN {
  r = f / 44100 / (b - a); exit !(r > 0.9 && r < 1.1) }' ||
  e2e_fail "$((frames - frames_before)) frames captured in $(awk -v a="$started" -v b="$ended" 'BEGIN{print b - a}') s"

# Beats 500 ms apart on the capture timeline: most gaps, not only the median, as lost sound
# shortens every gap after it.
awk -F, 'NR > 1 { print $2 - last } { last = $2 }' "$live_log" >"$E2E_TMP/gaps"
total=$(wc -l <"$E2E_TMP/gaps")
near=$(awk '$1 >= 470 && $1 <= 530' "$E2E_TMP/gaps" | wc -l)
[ "$total" -ge 30 ] || e2e_fail "only $total beat gaps logged over 30 s of clicks"
[ $((near * 4)) -ge $((total * 3)) ] || e2e_fail "$near of $total beat gaps within 470-530 ms: $(tr '\n' ' ' <"$E2E_TMP/gaps")"
echo "ok: 30 s of clicks captured through PulseAudio, $frames frames, none lost; $near of $total beat gaps 500 ms apart"

# The server goes away.
read -r _ lost_before < <(last_stats)
killed=$SECONDS
e2e_stop_pulse
deadline=$((SECONDS + 20))
until grep -q "sound server went away" "$E2E_TMP/program.err"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "nothing said within 20 s of the server going away"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended when the server went away"
  sleep 0.1
done
sleep 1
shot=$(e2e_screenshot "$window" listen_pulse_server_away)
told=$(convert "$shot" -crop 640x44+0+300 +repage txt:- | grep -ci "#A08C78" || true)
[ "$told" -gt 1000 ] || e2e_fail "the window does not say the server is away ($told pixels of its text)"
echo "ok: the server going away is said and shown"

e2e_start_pulse
restarted=$SECONDS
beats_before=$(wc -l <"$live_log")
e2e_play_raw speakers "$E2E_TMP/clicks.raw"
deadline=$((SECONDS + 60))
until [ $(($(wc -l <"$live_log") - beats_before)) -ge 12 ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "$(($(wc -l <"$live_log") - beats_before)) beats logged within 60 s of the server's return"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended after the server came back"
  e2e_player_playing || true
  sleep 0.2
done
tail -n 12 "$live_log" | awk -F, 'NR > 1 { print $2 - last } { last = $2 }' | sort -n >"$E2E_TMP/gaps.after"
median=$(sed -n 6p "$E2E_TMP/gaps.after")
[ "$median" -ge 470 ] && [ "$median" -le 530 ] || e2e_fail "after the return, beats $median ms apart: $(tr '\n' ' ' <"$E2E_TMP/gaps.after")"
said=$(grep -c "sound server went away" "$E2E_TMP/program.err")
[ "$said" = 1 ] || e2e_fail "the server's going away said $said times"
read -r _ lost < <(last_stats)
away_seconds=$(awk -v l="$((lost - lost_before))" 'BEGIN { printf "%.2f", l / 44100 }')
# At least the second slept before the screenshot; at most the time until the restart and a few
# seconds for the reconnection.
awk -v a="$away_seconds" -v most="$((restarted - killed + 4))" 'BEGIN { exit !(a >= 1 && a <= most) }' ||
  e2e_fail "$away_seconds s counted as lost for a server away $((restarted - killed)) s"
echo "ok: back from the server's return, beats $median ms apart (median), said once, $away_seconds s counted as lost"

# The output stops for two seconds: so does its monitor, and paplay waits.
read -r _ lost_before < <(last_stats)
beats_before=$(wc -l <"$live_log")
pactl suspend-sink speakers 1
sleep 2
pactl suspend-sink speakers 0
deadline=$((SECONDS + 30))
until [ $(($(wc -l <"$live_log") - beats_before)) -ge 12 ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "$(($(wc -l <"$live_log") - beats_before)) beats logged within 30 s of the output's return"
  e2e_player_playing || true
  sleep 0.2
done
sleep 1.5
read -r _ lost < <(last_stats)
gap_seconds=$(awk -v l="$((lost - lost_before))" 'BEGIN { printf "%.2f", l / 44100 }')
awk -v g="$gap_seconds" 'BEGIN { exit !(g >= 1.5 && g <= 3) }' || e2e_fail "$gap_seconds s counted as lost for 2 s suspended"
tail -n 6 "$live_log" | awk -F, 'NR > 1 { print $2 - last } { last = $2 }' | sort -n >"$E2E_TMP/gaps.suspended"
median=$(sed -n 3p "$E2E_TMP/gaps.suspended")
[ "$median" -ge 470 ] && [ "$median" -le 530 ] || e2e_fail "after the suspension, beats $median ms apart: $(tr '\n' ' ' <"$E2E_TMP/gaps.suspended")"

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
echo "ok: 2 s suspended, $gap_seconds s counted as lost, beats $median ms apart after it; Escape ended it with status 0"
