#!/usr/bin/env bash
# Live mode on the real program: SDL's disk driver plays a click track (a hit every 500 ms) to
# `kalvora --listen` at a sound card's pace. The window paints frames, KALVORA_LIVE_LOG receives
# one "index,ms" line per beat shown, following the clicks' pace, and holding Escape ends it
# with status 0.
# The driver reads a FIFO that pcm_tool fills on a sound card's schedule: left to pace itself
# (SDL_DISKAUDIODELAY), it sleeps after every buffer and, on a starved machine, falls behind the
# wall clock for good, further than a real device ever drifts, and the beats it logs then come
# too close together (a median of 471 ms with the program stopped 300 ms in every 1.5 s).
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
fixtures="$(dirname "$E2E_SCRIPT")/fixtures"

cc -O2 -o "$E2E_TMP/pcm_tool" "$fixtures/pcm_tool.c" -lm || e2e_fail "cannot build the PCM helper"
"$E2E_TMP/pcm_tool" clicks 60 44100 250 500 >"$E2E_TMP/clicks.raw" || e2e_fail "cannot make the click track"

live_log="$E2E_TMP/live.log"
mkfifo "$E2E_TMP/clicks.fifo"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$E2E_TMP/clicks.fifo" SDL_DISKAUDIOFILE="$E2E_TMP/out.raw" \
  SDL_DISKAUDIODELAY=0 KALVORA_LIVE_LOG="$live_log"
"$E2E_TMP/pcm_tool" pace "$E2E_TMP/clicks.raw" "$E2E_TMP/clicks.fifo" &
pacer=$!
trap 'kill "$pacer" 2>/dev/null || true; e2e_cleanup' EXIT
e2e_start "$E2E_BIN/kalvora" --listen
window=$(e2e_wait_window Kalvora 30)
xdotool mousemove --window "$window" 320 320

# Twelve beats take 6 s of clicks; the tracker needs some of them to find the pace first.
want=12
deadline=$((SECONDS + 40))
until [ -f "$live_log" ] && [ "$(wc -l <"$live_log")" -ge "$want" ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "only $(cat "$live_log" 2>/dev/null | wc -l) beats logged within 40 s"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended while listening"
  sleep 0.1
done
shot=$(e2e_screenshot "$window" listen_click_track)
brightest=$(convert "$shot" -format '%[fx:maxima]' info:) || e2e_fail "cannot read the screenshot $shot"
awk -v b="$brightest" 'BEGIN { exit !(b > 0) }' || e2e_fail "the window is black after $want beats"

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"

# Lines "index,ms": indices counting up from 0, times rising, the beats 500 ms apart (the median
# of the gaps, so that a beat found late while the pace is taken does not decide).
awk -F, '
  !/^[0-9]+,-?[0-9]+$/ { print "not index,ms: " $0 > "/dev/stderr"; exit 1 }
  $1 != NR - 1 { print "index " $1 " on line " NR > "/dev/stderr"; exit 1 }
  NR > 1 && $2 <= last { print "time " $2 " after " last > "/dev/stderr"; exit 1 }
  NR > 1 { print $2 - last }
  { last = $2 }' "$live_log" >"$E2E_TMP/gaps" 2>"$E2E_TMP/log.check" || e2e_fail "beat log: $(cat "$E2E_TMP/log.check")"
gaps=$(wc -l <"$E2E_TMP/gaps")
median=$(sort -n "$E2E_TMP/gaps" | sed -n "$(((gaps + 1) / 2))p")
[ "$median" -ge 470 ] && [ "$median" -le 530 ] || e2e_fail "beats $median ms apart (median), not about 500: $(tr '\n' ' ' <"$E2E_TMP/gaps")"
echo "ok: frames painted, $(wc -l <"$live_log") beats logged, $median ms apart (median), Escape ended it with status 0"
