#!/usr/bin/env bash
# Launch to first beat for a song without a beat script, in a real window under Xvfb (not run by
# CI):   bash bench/first_beat.sh [BIN_DIR [MINUTES...]]      (defaults: build/bin, 60)
# For each length the bundled song is repeated to that length as Ogg Vorbis (cached in
# $SONG_CACHE, default /tmp/kalvora-long-songs), and `kalvora SONG` is started RUNS times
# (default 3) with an empty cache ("uncached"), then RUNS times with the cache the first run
# filled ("cached"). Printed per length and case: the median time from the launch to the first
# beat (the beat log's first line) and the runs it is taken from. Each run ends by Escape right
# after its first beat.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
if [ -z "${KALVORA_MEASURE_IN_XVFB:-}" ]; then
  exec env KALVORA_MEASURE_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    bash "$here/first_beat.sh" "$@"
fi
bin=$(realpath "${1:-build/bin}")
shift || true
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(60)
runs=${RUNS:-3}
songs=${SONG_CACHE:-/tmp/kalvora-long-songs}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$songs"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} GSETTINGS_BACKEND=memory

# One run: prints the milliseconds from the launch to the first beat. With "fill", it goes on
# until the whole song's analysis is in the cache.
first_beat_ms() {
  local song=$1 fill=${2:-} beat_log="$work/beats.csv" launched first window
  rm -f "$beat_log"
  launched=${EPOCHREALTIME/./}
  env KALVORA_BEAT_LOG="$beat_log" XDG_CACHE_HOME="$work/cache" "$bin/kalvora" "$song" >"$work/out" 2>"$work/err" &
  pid=$!
  until [ -s "$beat_log" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its first beat" >&2; cat "$work/err" >&2; exit 1; }
    sleep 0.005
  done
  first=${EPOCHREALTIME/./}
  if [ -n "$fill" ]; then
    until compgen -G "$work/cache/kalvora/*.script" >/dev/null; do
      kill -0 "$pid" 2>/dev/null || { echo "the program ended before the cache was filled" >&2; exit 1; }
      sleep 0.2
    done
  fi
  window=$(xdotool search --onlyvisible --name 'Kalvora' | head -n 1)
  xdotool mousemove --window "$window" 320 320 keydown Escape
  wait "$pid" || true
  pid=
  xdotool keyup Escape
  echo $(((first - launched) / 1000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for minutes in "${lengths[@]}"; do
  song="$songs/bundled-${minutes}min.ogg"
  if [ ! -s "$song" ]; then
    bundled="$bin/media/Morvane_-_01_-_Calling.ogg"
    seconds=$(soxi -D "$bundled")
    repeats=$(awk -v m="$minutes" -v s="$seconds" 'BEGIN { print int(m * 60 / s) }')
    sox "$bundled" -C 2 "$song.part.ogg" repeat "$repeats" trim 0 $((minutes * 60)) && mv "$song.part.ogg" "$song"
  fi
  for state in uncached cached; do
    [ "$state" = uncached ] || { rm -rf "$work/cache"; first_beat_ms "$song" fill >/dev/null; }
    times=()
    for ((k = 0; k < runs; ++k)); do
      [ "$state" = cached ] || rm -rf "$work/cache"
      times+=("$(first_beat_ms "$song")")
    done
    printf '%3d min, %-8s: launch to first beat, median %6d ms (runs: %s)\n' \
      "$minutes" "$state" "$(median "${times[@]}")" "${times[*]}"
  done
done
