#!/usr/bin/env bash
# Memory and start-up against the song's length, in a real window under Xvfb (not run by CI):
#   bash bench/measure_long_songs.sh [BIN_DIR [MINUTES...]]     (defaults: build/bin, 1 10 60)
# For each length a stereo 44.1 kHz Ogg Vorbis song is generated once (sox and oggenc, cached in
# $SONG_CACHE, default /tmp/kalvora-long-songs) and played as the bundled song by a copy of
# BIN_DIR/kalvora, with a beat script of a few beats. Printed per length: the time from the
# launch to the first beat (the beat log's first line), and the peak resident memory
# (/usr/bin/time -v) of a run ended by Escape PLAY_SECONDS (default 10) after the first beat.
# With FULL=1 the whole song is played and the audio callback's waits for the decoder are counted
# (KALVORA_AUDIO_LATENCY prints them at the end).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
if [ -z "${KALVORA_MEASURE_IN_XVFB:-}" ]; then
  exec env KALVORA_MEASURE_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    bash "$here/measure_long_songs.sh" "$@"
fi
bin=$(realpath "${1:-build/bin}")
shift || true
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(1 10 60)
cache=${SONG_CACHE:-/tmp/kalvora-long-songs}
play_seconds=${PLAY_SECONDS:-10}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$cache"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} GSETTINGS_BACKEND=memory

byte() { printf "\\$(printf %03o "$1")"; }
le32() { byte $(($1 & 255)); byte $(($1 >> 8 & 255)); byte $(($1 >> 16 & 255)); byte $(($1 >> 24 & 255)); }

app="$work/app"
mkdir -p "$app/media"
cp "$bin/kalvora" "$app/kalvora"
base="$app/media/Morvane_-_01_-_Calling"
# Beats of 500 ms for the whole song, so that a full playback animates throughout.
for minutes in "${lengths[@]}"; do
  song="$cache/song-${minutes}min.ogg"
  if [ ! -s "$song" ]; then
    sox -n -r 44100 -c 2 -b 16 -t wav - synth $((minutes * 60)) pinknoise vol 0.3 2>/dev/null |
      oggenc -Q -q 2 -o "$song.part" - && mv "$song.part" "$song"
  fi
  ln -sf "$song" "$base.ogg"
  beats=$((minutes * 120))
  { le32 $beats; for ((k = 0; k < beats; k++)); do byte 0; le32 500; byte $((k % 5)); byte $((k % 7)); done; } >"$base.script"

  beat_log="$work/beats.csv"
  rm -f "$beat_log"
  launched=${EPOCHREALTIME/./}
  env KALVORA_BEAT_LOG="$beat_log" KALVORA_AUDIO_LATENCY=1 /usr/bin/time -v -o "$work/time.txt" "$app/kalvora" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  until [ -s "$beat_log" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its first beat" >&2; cat "$work/err" >&2; exit 1; }
    sleep 0.005
  done
  first_beat=${EPOCHREALTIME/./}
  if [ "${FULL:-0}" = 1 ]; then
    until [ "$(wc -l <"$beat_log")" -ge "$beats" ]; do sleep 1; done
    sleep 2
  else
    sleep "$play_seconds"
  fi
  window=$(xdotool search --onlyvisible --name '^Kalvora$' | head -n 1)
  xdotool mousemove --window "$window" 320 320 keydown Escape
  wait "$pid" || true
  pid=
  xdotool keyup Escape
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  underruns=$(grep -o 'waited for the decoder: [0-9]*' "$work/err" | grep -o '[0-9]*$' || echo "-")
  printf '%3d min: launch to first beat %6.0f ms, peak RSS %7.1f MB, device frames waited for the decoder %s\n' \
    "$minutes" "$(((first_beat - launched) / 1000))" "$(echo "$rss / 1024" | bc -l)" "$underruns"
done
