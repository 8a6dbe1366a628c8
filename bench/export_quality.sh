#!/usr/bin/env bash
# Size, likeness and CPU time of the export at each --quality (not run by CI):
#   bash bench/export_quality.sh [BIN_DIR [BASE_BIN_DIR]]     (default: build/bin)
# For each song (SONGS="a.ogg b.flac ...", default the bundled song and two songs generated here
# with sox, which have no beat script and so get their beats from the analysis), one lossless
# export (.mkv, --crf 0) is the reference; then each setting exports the same frames (--seed 1)
# to .mp4: BASE_BIN_DIR's default (the export before --quality), low, medium and high. Printed per
# song and setting: the picture stream's bitrate and the whole file's, the SSIM of the pictures
# against the reference (ffmpeg's ssim filter, "All"), and the median CPU time (user + system, from
# /usr/bin/time) over ROUNDS runs (default 3), the settings taking turns run by run; the CPU ratio
# is each setting's against the first one's, taken round by round.
# The analysis of a song without a script is done once, by the reference export, and cached.
set -euo pipefail
bin=$(realpath "${1:-build/bin}")
base=${2:+$(realpath "$2")}
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"

# 60 s of music of a kind: kick on each beat, hi-hat on the off-beats or plucked chords and a
# snare, over a held chord.
sox() { command sox -V1 "$@"; }
generate() {  # NAME BPM KIND
  local out="$work/$1.ogg" beat
  beat=$(echo "60 / $2" | bc -l)
  local beats=$2  # in the 60 s
  sox -n -r 44100 -c 1 "$work/kick.wav" synth 0.15 sine 150:40 fade 0 0.15 0.12 pad 0 "$(echo "$beat - 0.15" | bc -l)"
  if [ "$3" = hats ]; then
    sox -n -r 44100 -c 1 "$work/top.wav" synth 0.04 whitenoise highpass 5000 fade 0 0.04 0.035 \
      pad "$(echo "$beat / 2" | bc -l)" "$(echo "$beat / 2 - 0.04" | bc -l)"
    sox -n -r 44100 -c 1 "$work/held.wav" synth 60 sine 110 sine 165 tremolo 0.5 40 vol 0.3
  else
    sox -n -r 44100 -c 1 "$work/pluck.wav" synth 0.3 pluck A3 pluck C4 pluck E4 fade 0 0.3 0.2 \
      pad 0 "$(echo "$beat - 0.3" | bc -l)"
    sox -n -r 44100 -c 1 "$work/snare.wav" synth 0.1 pinknoise fade 0 0.1 0.09 pad "$beat" "$(echo "$beat - 0.1" | bc -l)"
    sox "$work/pluck.wav" "$work/pluck.wav" "$work/plucks.wav"
    sox -m "$work/plucks.wav" "$work/snare.wav" "$work/top.wav"
    sox -n -r 44100 -c 1 "$work/held.wav" synth 60 sine 220 sine 330 tremolo 0.25 60 vol 0.2
  fi
  sox "$work/kick.wav" "$work/kicks.wav" repeat $((beats - 1))
  local topLength
  topLength=$(soxi -D "$work/top.wav")
  sox "$work/top.wav" "$work/tops.wav" repeat "$(echo "60 / $topLength - 1" | bc)"
  sox -m "$work/kicks.wav" "$work/tops.wav" "$work/held.wav" -c 2 -C 5 "$out" trim 0 60 norm -3
  echo "$out"
}

songs=()
if [ -n "${SONGS:-}" ]; then
  for s in $SONGS; do songs+=("$(realpath "$s")"); done
else
  songs=("$bin/media/Morvane_-_01_-_Calling.ogg" "$(generate kick-hats-120 120 hats)" "$(generate plucks-140 140 plucks)")
fi

names=()
commands=()
if [ -n "$base" ]; then names+=(today); commands+=("$base/kalvora"); fi
for q in low medium high; do names+=("$q"); commands+=("$bin/kalvora --quality $q"); done

# Mbit/s of the picture stream and of the file
bitrates() {  # FILE
  local video length bytes
  video=$(ffprobe -v error -select_streams v:0 -show_entries stream=bit_rate -of csv=p=0 "$1")
  length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$1")
  bytes=$(stat -c %s "$1")
  echo "$(echo "$video / 1000000" | bc -l) $(echo "$bytes * 8 / $length / 1000000" | bc -l)"
}
# Frames are paired by their number: Matroska's millisecond timestamps would pair some 60 fps
# frames with their neighbours.
ssim() {  # FILE REFERENCE
  ffmpeg -nostats -i "$1" -i "$2" -lavfi "[0:v]settb=1/60,setpts=N[a];[1:v]settb=1/60,setpts=N[b];[a][b]ssim" \
    -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p'
}
median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-28s %-8s %11s %10s %7s %7s %10s\n' song setting picture_Mb/s file_Mb/s ssim cpu_s cpu_ratio
for song in "${songs[@]}"; do
  name=$(basename "$song")
  "$bin/kalvora" --export "$work/reference.mkv" "$song" --crf 0 --seed 1 2>/dev/null
  for ((round = 1; round <= rounds; round++)); do
    for i in "${!names[@]}"; do
      # shellcheck disable=SC2086
      /usr/bin/time -f "%U %S" -o "$work/time" ${commands[$i]} --export "$work/${names[$i]}.mp4" "$song" --seed 1 2>/dev/null
      read -r user sys <"$work/time"
      echo "$user + $sys" | bc >>"$work/${names[$i]}.cpu"
    done
  done
  for i in "${!names[@]}"; do
    n=${names[$i]}
    read -r video file <<<"$(bitrates "$work/$n.mp4")"
    cpu=$(median <"$work/$n.cpu")
    ratio=$(paste -d' ' "$work/$n.cpu" "$work/${names[0]}.cpu" | awk '{print $1 / $2}' | median)
    printf '%-28s %-8s %11.2f %10.2f %7.4f %7.1f %10.2f\n' "$name" "$n" "$video" "$file" \
      "$(ssim "$work/$n.mp4" "$work/reference.mkv")" "$cpu" "$ratio"
  done
  rm -f "$work"/*.cpu "$work"/*.mp4 "$work/reference.mkv"
done
