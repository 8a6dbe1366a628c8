#!/usr/bin/env bash
# Makes the beat evaluation set in OUT_DIR (default: a new scratch folder, printed at the end):
# for each copy of each piece, NAME.ogg (44.1 kHz, Vorbis quality 5), NAME.beats (the exact beat
# times, one per line, in seconds) and NAME.about (its piece, half, sound, copy and groups).
# Installs what it needs from Debian. See README.md for the pieces, their source and licence.
#
#     make_set.sh [OUT_DIR [JOBS]]
#
# With PIECES set (names, space-separated), only those pieces' copies are rendered: the way to add
# new scores to a set already made.
# Copies render JOBS at a time (default 15); the files are the same whatever JOBS is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(mktemp -d -t kalvora-beat-set.XXXXXX)}
jobs=${2:-15}
mkdir -p "$out"

packages=(openttd-openmsx python3-mido fluidsynth fluid-soundfont-gm timgm6mb-soundfont
  musescore-general-soundfont timidity freepats vorbis-tools sox ffmpeg aubio-tools bc)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  run env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends "${missing[@]}"
fi

midi_dir=/usr/share/games/openttd/baseset/openmsx
scratch=$(mktemp -d -t kalvora-beat-midi.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
python=/usr/bin/python3

# The pieces: the game music as written, two of its steady pieces under a tempo map of our own
# that glides across the whole piece, and our own scores.
declare -A midi_of
for midi in "$midi_dir"/*.mid; do
  piece=$(basename "$midi" .mid)
  midi_of[$piece]=$midi
  "$python" "$here/annotate_midi.py" "$midi" "$scratch/$piece.beats" --groups "$scratch/$piece.groups"
done
ramp() {  # PIECE FROM_BPM TO_BPM
  local piece="$1_ramp_$2_$3"
  midi_of[$piece]=$scratch/$piece.mid
  "$python" "$here/annotate_midi.py" "$midi_dir/$1.mid" "$scratch/$piece.beats" --ramp "$2" "$3" \
    "$scratch/$piece.mid" --groups "$scratch/$piece.groups"
}
ramp city_blues_redfarn 90 150
ramp wood_whistles 140 85
"$python" "$here/make_scores.py" "$scratch/scores"
for midi in "$scratch"/scores/*.mid; do
  piece=$(basename "$midi" .mid)
  midi_of[$piece]=$midi
  "$python" "$here/annotate_midi.py" "$midi" "$scratch/$piece.beats" \
    --beat-ticks "$(cat "$scratch/scores/$piece.beat")" --groups "$scratch/$piece.groups"
done

# Three copies of each piece: two clean in different sounds, one degraded in a third. A fixed hash
# of the piece's name chooses the sounds, the degradation and the half (tune or held) it is in, so
# that all copies of a piece fall in the same half. FluidSynth does not follow a tempo map that
# changes on every beat (a ramp drifts by tens of milliseconds): such pieces go to timidity only.
all_sounds=(fluid-r3 timidity-freepats fluid-musescore fluid-timgm6mb timidity-r3 timidity-timgm6mb)
timidity_sounds=(timidity-freepats timidity-r3 timidity-timgm6mb)
copies=(telephone noise compressed reverb mp3)
jobs_file=$scratch/jobs
: >"$jobs_file"
for piece in $(printf '%s\n' "${!midi_of[@]}" | sort); do
  if [ -n "${PIECES:-}" ] && [[ " $PIECES " != *" $piece "* ]]; then continue; fi
  hash=$((16#$(printf '%s' "$piece" | sha256sum | cut -c1-8)))
  half=$([ $((hash % 2)) -eq 0 ] && echo tune || echo held)
  if [ "$(awk '$1 == "tempo_changes" {print $2}' "$scratch/$piece.groups")" -gt 16 ]; then
    sounds=("${timidity_sounds[@]}")
  else
    sounds=("${all_sounds[@]}")
  fi
  n=${#sounds[@]}
  first=$(((hash / 2) % n))
  for k in 0 1 2; do
    sound=${sounds[$(((first + k) % n))]}
    copy=$([ $k -lt 2 ] && echo clean || echo "${copies[$(((hash / 16) % ${#copies[@]}))]}")
    echo "$piece ${midi_of[$piece]} $sound $copy $half" >>"$jobs_file"
  done
done
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 sh -c '"$0" "$1" "$2" "$3" "$4" "$5" "$6" "$7"' "$here/render_copy.sh" "$out" "$scratch" \
  <"$jobs_file"
echo "$out"
