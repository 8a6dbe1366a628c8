#!/usr/bin/env bash
# Playback and start-up figures of the real program, in a real window under Xvfb (not run by CI):
#   bash bench/measure_playback.sh [BIN_DIR [START_RUNS]]      (BIN_DIR defaults to build/bin)
#   MEASURE=startup bash bench/measure_playback.sh ...           (only part 2; MEASURE=song: part 1)
#   FULLSCREEN=1 MEASURE=song bash bench/measure_playback.sh ...  (full screen on a 1920 x 1080 display
#                                                                  under openbox; a program without
#                                                                  --fullscreen plays windowed there)
#   KALVORA_PRESENT=renderer|surface picks the presentation path by hand, to hold one against the other.
# 1. The whole bundled song once (silent dummy audio driver, which paces like a sound card),
#    ended with Escape after the last beat: peak memory, CPU seconds per second of playback, and
#    each beat's start on the real clock against the first beat's start plus the durations before
#    it (from the program's KALVORA_BEAT_LOG). Screenshots at a few moments go to SHOT_DIR.
# 2. START_RUNS short runs (default 7), each ended by Escape in the first beat: the moments of
#    start-up (KALVORA_STARTUP_LOG), counted from the launch, and the audio latency from starting
#    the music to its first samples at the device (KALVORA_AUDIO_LATENCY). Medians are printed.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
screen=1024x768
[ -n "${FULLSCREEN:-}" ] && screen=1920x1080
if [ -z "${KALVORA_MEASURE_IN_XVFB:-}" ]; then
  exec env KALVORA_MEASURE_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 ${screen}x24" \
    bash "$here/measure_playback.sh" "$@"
fi
bin=$(realpath "${1:-build/bin}")
start_runs=${2:-7}
shots=${SHOT_DIR:-$bin/../playback-screenshots}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$shots"
export SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory
program_args=()
if [ -n "${FULLSCREEN:-}" ]; then
  # Full screen needs a window manager; it ends with the display.
  openbox --sm-disable >/dev/null 2>&1 &
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
  program_args=(--fullscreen)
fi

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# launch: starts the program with the launch moment (microseconds) in $work/launched.
launch() {
  bash -c 'echo "${EPOCHREALTIME/./}" >"$1/launched"; shift; exec "$@"' _ "$work" "$@" \
    >"$work/out" 2>"$work/err" &
  pid=$!
}
window_id() {
  local id deadline=$((SECONDS + 60))
  until id=$(xdotool search --onlyvisible --name '^Kalvora$' 2>/dev/null | head -n 1) && [ -n "$id" ]; do
    [ $SECONDS -lt $deadline ] || { echo "no window" >&2; cat "$work/err" >&2; exit 1; }
    sleep 0.02
  done
  echo "$id"
}
end_with_escape() {
  xdotool mousemove --window "$1" 320 320 keydown Escape
  wait "$pid" || true
  pid=
  xdotool keyup Escape
}

# --- 1. the whole song -------------------------------------------------------------------------
if [ "${MEASURE:-song}" != startup ]; then
script="$bin/media/Morvane_-_01_-_Calling.script"
beats=$(od -An -t d4 -N 4 "$script" | tr -d ' ')
beat_log="$work/beats.csv"
launch env KALVORA_BEAT_LOG="$beat_log" /usr/bin/time -v -o "$work/time.txt" "$bin/kalvora" "${program_args[@]}"
window=$(window_id)
xdotool mousemove --window "$window" 320 320
for moment in 1 8 40 70; do
  until [ -f "$beat_log" ] && [ "$(wc -l <"$beat_log")" -ge "$moment" ]; do sleep 0.05; done
  import -window "$window" "$shots/beat$moment.png"
done
until [ -f "$beat_log" ] && [ "$(wc -l <"$beat_log")" -ge "$beats" ]; do sleep 0.1; done
sleep 1.5  # the last beat's time, and a few frames of idling
import -window "$window" "$shots/idle.png"
end_with_escape "$window"

elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$work/time.txt")
user=$(awk -F': ' '/User time/ {print $2}' "$work/time.txt")
sys=$(awk -F': ' '/System time/ {print $2}' "$work/time.txt")
peak=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")
size=$(xwininfo -id "$window" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w " x " h}')
echo "whole song in a $size window on a $screen display: $beats beats, $(wc -l <"$beat_log") started; wall ${elapsed} s, user ${user} s, sys ${sys} s"
awk -v u="$user" -v s="$sys" -v w="$elapsed" -v p="$peak" 'BEGIN {
  printf "  peak memory %.1f MiB; CPU %.3f s per second of the run (start-up, song and idling)\n", p / 1024, (u + s) / w }'
# index,beatStart,expected,entered: the schedule (beatStart - expected) and the real lateness of
# reaching each beat (entered - expected), which one frame's overrun explains up to about 17 ms.
awk -F, '{ d = $2 - $3; l = $4 - $3; sd += (d < 0 ? -d : d) > 0; if (d > md) md = d; if (d < nd) nd = d
           if (l > ml) ml = l; sl += l; n++; late[n] = l; over17 += l > 17 }
         END { printf "  beat starts against the schedule: %d of %d off, from %d to %d ms; reached %.1f ms after the schedule on average, at most %d ms; %d beats later than 17 ms\n",
                      sd, n, nd, md, sl / n, ml, over17
               printf "  last beat: start %+d ms from the schedule (drift over the whole song)\n", d }' "$beat_log"
awk -F, '{ print $4 - $3 }' "$beat_log" | median | sed 's/^/  median lateness of reaching a beat: /; s/$/ ms/'
fi

# --- 2. start-up and audio latency ---------------------------------------------------------------
[ "${MEASURE:-startup}" != song ] || exit 0
: >"$work/startup.csv"
for ((run = 1; run <= start_runs; run++)); do
  launch env KALVORA_STARTUP_LOG=1 KALVORA_AUDIO_LATENCY=1 "$bin/kalvora"
  window=$(window_id)
  until grep -q 'audio latency' "$work/err"; do sleep 0.02; done
  end_with_escape "$window"
  launched=$(cat "$work/launched")
  # Moments as milliseconds since the launch, from the wall-clock stamps the program printed.
  awk -v t0="$launched" '
    /start-up window-open/ { w = $NF } /start-up first-frame/ { f = $NF } /start-up done/ { d = $NF }
    /audio latency/ { a = $4 }
    END { gsub(/[^0-9.]/, "", w); gsub(/[^0-9.]/, "", f); gsub(/[^0-9.]/, "", d)
          printf "%.1f %.1f %.1f %.2f\n", w * 1000 - t0 / 1000, f * 1000 - t0 / 1000, d * 1000 - t0 / 1000, a }' \
    "$work/err" >>"$work/startup.csv"
done
col() { awk -v c="$1" '{print $c}' "$work/startup.csv" | median; }
gap() { awk -v a="$1" -v b="$2" '{print $b - $a}' "$work/startup.csv" | median; }
echo "start-up, median of $start_runs runs (ms since launch): window open $(col 1), wait message presented $(col 2), done $(col 3)"
echo "  window open to wait message: $(gap 1 2) ms; window open to the end of start-up (veils, brushes, palette): $(gap 1 3) ms"
echo "  audio latency from playSound to the first samples at the device: median $(col 4) ms (runs: $(awk '{printf "%s ", $4}' "$work/startup.csv"))"
[ "${MEASURE:-song}" = startup ] || echo "screenshots: $shots"
