#!/usr/bin/env bash
# Makes the beat evaluation set in OUT_DIR (default: a new scratch folder, printed at the end):
# for each piece, PIECE.ogg (rendered from a MIDI file, 44.1 kHz, Vorbis quality 5) and
# PIECE.beats (the exact beat times, one per line, in seconds). Installs what it needs from
# Debian. See README.md for the pieces, their source package and licence.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(mktemp -d -t kalvora-beat-set.XXXXXX)}
mkdir -p "$out"

packages=(openttd-openmsx python3-mido fluidsynth fluid-soundfont-gm vorbis-tools)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  run env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends "${missing[@]}"
fi

midi_dir=/usr/share/games/openttd/baseset/openmsx
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
scratch=$(mktemp -d -t kalvora-beat-midi.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

render() {  # MIDI NAME
  fluidsynth -ni -q -g 0.6 -r 44100 -F "$scratch/$2.wav" "$font" "$1" >/dev/null
  oggenc -Q -q 5 -o "$out/$2.ogg" "$scratch/$2.wav"
  rm -f "$scratch/$2.wav"
}

for midi in "$midi_dir"/*.mid; do
  name=$(basename "$midi" .mid)
  /usr/bin/python3 "$here/annotate_midi.py" "$midi" "$out/$name.beats"
  render "$midi" "$name"
done
# Tempo ramps: two steady pieces under a tempo map that glides across the whole piece.
ramp() {  # PIECE FROM_BPM TO_BPM
  local name="$1_ramp_$2_$3"
  /usr/bin/python3 "$here/annotate_midi.py" "$midi_dir/$1.mid" "$out/$name.beats" --ramp "$2" "$3" "$scratch/$name.mid"
  render "$scratch/$name.mid" "$name"
}
ramp city_blues_redfarn 90 150
ramp wood_whistles 140 85
echo "$out"
