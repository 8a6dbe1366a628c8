#!/usr/bin/env bash
# Degraded copies of every clean piece of an evaluation set, beside them in SET_DIR, with the same
# beats: PIECE_deg_tel (telephone band), _deg_noise (pink noise 15 dB below the music), _deg_comp
# (heavy compression, then 18 dB quieter), _deg_reverb. Needs sox.
#
#     degrade.sh SET_DIR
set -euo pipefail
set_dir=$1
scratch=$(mktemp -d -t kalvora-degrade.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

degrade() {  # PIECE
  local piece=$1 in="$set_dir/$1.ogg" rms
  sox "$in" "$set_dir/${piece}_deg_tel.ogg" sinc 300-3400
  rms=$(sox "$in" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3; exit}')
  sox "$in" "$scratch/$piece.noise.wav" synth pinknoise
  noise=$(sox "$scratch/$piece.noise.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3; exit}')
  # 15 dB: an amplitude ratio of 0.178.
  sox -m -v 1 "$in" -v "$(echo "$rms * 0.178 / $noise" | bc -l)" "$scratch/$piece.noise.wav" "$set_dir/${piece}_deg_noise.ogg"
  sox "$in" "$set_dir/${piece}_deg_comp.ogg" compand 0.005,0.1 6:-70,-70,-25,-25,0,-22 -18
  sox "$in" "$set_dir/${piece}_deg_reverb.ogg" reverb 60
  rm -f "$scratch/$piece.noise.wav"
  for kind in tel noise comp reverb; do cp "$set_dir/$piece.beats" "$set_dir/${piece}_deg_$kind.beats"; done
}
export -f degrade
export set_dir scratch
for beats in "$set_dir"/*.beats; do
  name=$(basename "$beats" .beats)
  case $name in *_deg_*) continue ;; esac
  echo "$name"
done | xargs -P 4 -I{} bash -c 'degrade "$1"' _ {}
