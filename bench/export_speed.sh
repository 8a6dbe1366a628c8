#!/usr/bin/env bash
# Export speed against the ffmpeg program's own audio visualisations (not run by CI):
#   bash bench/export_speed.sh [BIN_DIR [ROUNDS [SONG]]]     (defaults: build/bin, 3, the bundled song)
# Each round runs, one after another on the same machine:
#   kalvora --export at 640 x 640 and at 1080 x 1080, 60 fps, MP4 (H.264 and AAC);
#   ffmpeg with showwaves and with showcqt at 640 x 640, 60 fps, the same H.264 and AAC settings.
# Prints each command's median wall time, CPU time and peak memory over the rounds, how many
# times real time that is, and the ratio of the export's wall time to each ffmpeg run's, taken
# round by round (so a machine that slows down for a while slows both sides of a ratio).
# KALVORA_EXPORT_TIMES=1 in the environment also prints where each export's time went.
set -euo pipefail
bin=$(realpath "${1:-build/bin}")
rounds=${2:-3}
song=$(realpath "${3:-$bin/media/Morvane_-_01_-_Calling.ogg}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$song")

# The encoder settings the export uses at its default quality, so that only the pictures differ.
x264=(-c:v libx264 -preset ultrafast -crf 23 -pix_fmt yuv420p -x264-params
  cabac=1:bframes=3:b-adapt=0:weightp=1:8x8dct=1:partitions=i8x8,i4x4:deblock=1:aq-mode=1:mbtree=1:rc-lookahead=20)
aac=(-c:a aac -aac_coder fast -b:a 192k -movflags +faststart)
visualise() {  # FILTER OUT
  ffmpeg -v error -y -i "$song" -filter_complex "[0:a]$1,format=yuv420p[v]" -map "[v]" -map 0:a \
    "${x264[@]}" "${aac[@]}" "$2"
}
run_export() { "$bin/kalvora" --export "$2" "$song" --size "$1" --fps 60 --seed 1; }

names=(export640 export1080 showwaves640 showcqt640)
commands=(
  "run_export 640 $work/export640.mp4"
  "run_export 1080 $work/export1080.mp4"
  "visualise showwaves=s=640x640:rate=60:mode=line $work/showwaves640.mp4"
  "visualise showcqt=s=640x640:r=60 $work/showcqt640.mp4"
)
# time: wall seconds, CPU seconds, peak KiB of the largest process
measure() {  # NAME COMMAND...
  local name=$1; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" bash -c "$(declare -f run_export visualise); $(declare -p bin song x264 aac); $*"
  read -r wall user sys kib <"$work/time"
  echo "$wall $(echo "$user + $sys" | bc) $kib" >>"$work/$name.times"
}
for ((round = 1; round <= rounds; round++)); do
  for i in "${!names[@]}"; do measure "${names[$i]}" "${commands[$i]}"; done
  echo "round $round of $rounds done" >&2
done

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf 'song: %s (%.1f s), %d rounds, medians\n' "$(basename "$song")" "$seconds" "$rounds"
printf '%-14s %9s %9s %9s %11s\n' command wall_s cpu_s peak_MB x_realtime
for name in "${names[@]}"; do
  wall=$(cut -d' ' -f1 "$work/$name.times" | median)
  cpu=$(cut -d' ' -f2 "$work/$name.times" | median)
  mb=$(cut -d' ' -f3 "$work/$name.times" | median | awk '{printf "%.0f", $1 / 1024}')
  printf '%-14s %9.2f %9.2f %9s %11.2f\n' "$name" "$wall" "$cpu" "$mb" "$(echo "$seconds / $wall" | bc -l)"
done
for other in showwaves640 showcqt640; do
  ratio=$(paste -d' ' "$work/export640.times" "$work/$other.times" | awk '{print $1 / $4}' | median)
  printf 'export640 / %s wall, round by round: %.2f\n' "$other" "$ratio"
done
