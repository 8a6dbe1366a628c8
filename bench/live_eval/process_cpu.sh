#!/usr/bin/env bash
# The whole `kalvora --listen` process's processor time while it follows a piece: capture through
# SDL's disk driver, tracking, painting and the window on a private X server.
#
#     process_cpu.sh SOUND_FILE [BIN_DIR] [SECONDS]
#
# SOUND_FILE is anything sox reads, played from its start at a sound card's pace (pace_feed.py);
# it must last SECONDS (default 60) and 10 s more. The first 5 s (start-up, the window opening)
# are left out: the figure is the processor time the program takes over the next SECONDS, from
# /proc/PID/stat, as % of one core over the wall clock, with its resident memory at both ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sound=$(realpath "$1")
bin=$(cd "${2:-$here/../../build/bin}" && pwd)
seconds=${3:-60}

if [ -z "${KALVORA_LIVE_EVAL_IN_XVFB:-}" ]; then
  exec env KALVORA_LIVE_EVAL_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) \
    -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$sound" "$bin" "$seconds"
fi
work=$(mktemp -d -t kalvora-live-cpu.XXXXXX)
trap 'rm -rf "$work"' EXIT
sox "$sound" -t raw -b 16 -e signed-integer -c 2 -r 44100 -L "$work/sound.raw" trim 0 "$((seconds + 10))"
mkfifo "$work/sound.fifo"
mkdir -p "$work/home"
# Fed at a sound card's pace, as run.sh feeds the pieces (see pace_feed.py).
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" \
  XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$work/sound.fifo" SDL_DISKAUDIODELAY=0 KALVORA_LIVE_LOG="$work/beats.log" \
  "$bin/kalvora" --listen >"$work/out" 2>"$work/err" &
pid=$!
/usr/bin/python3 "$here/pace_feed.py" "$work/sound.raw" "$work/sound.fifo" "$work/fed" &
feeder=$!
ticks=$(getconf CLK_TCK)
# utime + stime (fields 14 and 15; the name in field 2 has no spaces here).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
sleep 5
start_ticks=$(cpu_ticks) start_rss=$(rss_kib) start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks) end_rss=$(rss_kib) end_ns=$(date +%s%N)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
kill "$feeder" 2>/dev/null || true
wait "$feeder" 2>/dev/null || true
wall=$(echo "($end_ns - $start_ns) / 10^9" | bc -l)
printf 'kalvora --listen, %.1f s after the first 5 s: %.2f s of processor time, %.1f%% of a core; resident memory %d KiB, then %d KiB; %d beats shown; exit status %d\n' \
  "$wall" "$(echo "($end_ticks - $start_ticks) / $ticks" | bc -l)" \
  "$(echo "100 * ($end_ticks - $start_ticks) / $ticks / $wall" | bc -l)" "$start_rss" "$end_rss" \
  "$(wc -l <"$work/beats.log")" "$status"
[ "$status" = 0 ] || { cat "$work/err" >&2; exit 1; }
