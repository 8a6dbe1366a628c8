#!/usr/bin/env bash
# Launch to first beat for a song without a beat script, in a real window under Xvfb (not run by
# CI):   bash bench/first_beat.sh [BIN_DIR...]      (default: build/bin; MINUTES=60 the song's length)
# The bundled song is repeated to MINUTES as Ogg Vorbis, or FORMAT=flac (wav, ...) converted from
# that by sox (cached in $SONG_CACHE, default
# /tmp/kalvora-long-songs), and `kalvora SONG` of each BIN_DIR is started RUNS times (default 3)
# with an empty cache ("uncached"), then RUNS times with the cache a run of its own filled
# ("cached"). The programs take turns run by run, so that they share the machine's load alike.
# Printed per program and case: the median time from the launch to the first beat (the beat
# log's first line) and the runs it is taken from. Each run ends by Escape right after its first
# beat. XVFB_DISPLAY=N runs the X server as display :N.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
if [ -z "${KALVORA_MEASURE_IN_XVFB:-}" ]; then
  exec env KALVORA_MEASURE_IN_XVFB=1 xvfb-run -a -n "${XVFB_DISPLAY:-$((100 + RANDOM % 800))}" -s "-screen 0 1024x768x24" \
    bash "$here/first_beat.sh" "$@"
fi
bins=()
for dir in "${@:-build/bin}"; do bins+=("$(realpath "$dir")"); done
minutes=${MINUTES:-60}
format=${FORMAT:-ogg}
runs=${RUNS:-3}
songs=${SONG_CACHE:-/tmp/kalvora-long-songs}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$songs"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} GSETTINGS_BACKEND=memory

# One run of program $1 with cache folder $2: prints the milliseconds from the launch to the first
# beat. With "fill" as $3, it goes on until the whole song's analysis is in the cache.
first_beat_ms() {
  local bin=$1 cache=$2 fill=${3:-} beat_log="$work/beats.csv" launched first window
  rm -f "$beat_log"
  launched=${EPOCHREALTIME/./}
  env KALVORA_BEAT_LOG="$beat_log" XDG_CACHE_HOME="$cache" "$bin/kalvora" "$song" >"$work/out" 2>"$work/err" &
  pid=$!
  until [ -s "$beat_log" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its first beat" >&2; cat "$work/err" >&2; exit 1; }
    sleep 0.005
  done
  first=${EPOCHREALTIME/./}
  if [ -n "$fill" ]; then
    until compgen -G "$cache/kalvora/*.script" >/dev/null; do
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

ogg="$songs/bundled-${minutes}min.ogg"
if [ ! -s "$ogg" ]; then
  bundled="${bins[0]}/media/Morvane_-_01_-_Calling.ogg"
  seconds=$(soxi -D "$bundled")
  repeats=$(awk -v m="$minutes" -v s="$seconds" 'BEGIN { print int(m * 60 / s) }')
  sox "$bundled" -C 2 "$ogg.part.ogg" repeat "$repeats" trim 0 $((minutes * 60)) && mv "$ogg.part.ogg" "$ogg"
fi
song="$songs/bundled-${minutes}min.$format"
if [ ! -s "$song" ]; then sox "$ogg" "$song.part.$format" && mv "$song.part.$format" "$song"; fi
for state in uncached cached; do
  declare -A times=()
  for b in "${!bins[@]}"; do
    rm -rf "$work/cache$b"
    [ "$state" = uncached ] || first_beat_ms "${bins[$b]}" "$work/cache$b" fill >/dev/null
  done
  for ((k = 0; k < runs; ++k)); do
    for b in "${!bins[@]}"; do
      [ "$state" = cached ] || rm -rf "$work/cache$b"
      times[$b]="${times[$b]:-} $(first_beat_ms "${bins[$b]}" "$work/cache$b")"
    done
  done
  for b in "${!bins[@]}"; do
    # shellcheck disable=SC2086
    printf '%3d min %s, %-8s %s: launch to first beat, median %6d ms (runs:%s)\n' \
      "$minutes" "$format" "$state" "${bins[$b]}" "$(median ${times[$b]})" "${times[$b]}"
  done
  unset times
done
