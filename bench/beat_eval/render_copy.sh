#!/usr/bin/env bash
# Renders one copy of one piece for the evaluation set, as make_set.sh asks:
#
#     render_copy.sh OUT_DIR SCRATCH PIECE MIDI SOUND COPY HALF
#
# SOUND is the synthesiser and its instruments (fluid-r3, fluid-timgm6mb, fluid-musescore,
# timidity-freepats, timidity-r3, timidity-timgm6mb); COPY is clean or a degradation (telephone,
# noise, compressed, reverb, mp3). Writes OUT_DIR/NAME.ogg, NAME.beats and NAME.about (what the
# copy is: its piece, half, sound, copy and groups), NAME being PIECE-SOUND-COPY. The copy is
# checked first: its first sound must come no more than 30 ms before its first note (a renderer
# that drops the silence before it, as timidity does unless told, shifts every beat) and less
# than 0.6 s after it (a soft pad swells slowly), or it is left out with a line on stderr. The same inputs give the same files, to the bit.
set -euo pipefail
out=$1 scratch=$2 piece=$3 midi=$4 sound=$5 copy=$6 half=$7
here=$(cd "$(dirname "$0")" && pwd)
name="$piece-$sound-$copy"
work=$(mktemp -d "$scratch/$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
wav=$work/render.wav

case $sound in
  fluid-r3) fluidsynth -ni -q -g 0.6 -r 44100 -F "$wav" /usr/share/sounds/sf2/FluidR3_GM.sf2 "$midi" ;;
  fluid-timgm6mb) fluidsynth -ni -q -g 0.6 -r 44100 -F "$wav" /usr/share/sounds/sf2/TimGM6mb.sf2 "$midi" ;;
  fluid-musescore) fluidsynth -ni -q -g 0.6 -r 44100 -F "$wav" /usr/share/sounds/sf3/MuseScore_General.sf3 "$midi" ;;
  timidity-freepats) timidity --preserve-silence -c /etc/timidity/freepats.cfg -Ow -s 44100 -o "$wav" "$midi" ;;
  timidity-r3) timidity --preserve-silence -c /etc/timidity/fluidr3_gm.cfg -Ow -s 44100 -o "$wav" "$midi" ;;
  timidity-timgm6mb) timidity --preserve-silence -c /etc/timidity/timgm6mb.cfg -Ow -s 44100 -o "$wav" "$midi" ;;
  *) echo "unknown sound $sound" >&2; exit 2 ;;
esac >/dev/null 2>&1


# Degradations, each as a listener might meet it; `sox -R` makes the noise the same every run.
degraded=$work/degraded.wav
case $copy in
  clean) degraded=$wav ;;
  telephone) sox -R "$wav" "$degraded" sinc 300-3400 rate 8000 rate 44100 gain -n -1 ;;
  noise)  # pink noise 15 dB below the music's RMS level
    rms=$(sox "$wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    length=$(soxi -D "$wav")
    sox -R -n -r 44100 -c 2 -b 16 "$work/noise.wav" synth "$length" pinknoise
    noise_rms=$(sox "$work/noise.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    gain=$(echo "$rms / $noise_rms / e(15 / 20 * l(10))" | bc -l)
    sox -R -m -v 0.5 "$wav" -v "$(echo "0.5 * $gain" | bc -l)" "$work/noise.wav" "$degraded" gain -n -1 ;;
  compressed)  # heavy compression above -18 dB, then made loud
    sox -R "$wav" "$degraded" compand 0.005,0.1 6:-80,-80,-18,-18,0,-14 0 -90 gain -n -1 ;;
  reverb) sox -R "$wav" "$degraded" reverb 70 50 100 gain -n -1 ;;
  mp3)
    ffmpeg -v error -i "$wav" -codec:a libmp3lame -b:a 96k "$work/copy.mp3"
    ffmpeg -v error -i "$work/copy.mp3" "$degraded" ;;
  *) echo "unknown copy $copy" >&2; exit 2 ;;
esac

first_note=$(awk '$1 == "first_note" {print $2}' "$scratch/$piece.groups")
if [ "$copy" != noise ]; then  # noise sounds from the first sample on
  first_sound=$(/usr/bin/python3 "$here/first_sound.py" "$degraded")
  if [ "$first_sound" = none ] || [ "$(echo "d = $first_sound - $first_note; d < -0.03 || d > 0.6" | bc -l)" = 1 ]; then
    echo "left out $name: first sound at $first_sound s, first note at $first_note s" >&2
    exit 0
  fi
fi
oggenc -Q -q 5 -s 1 -o "$out/$name.ogg" "$degraded"
cp "$scratch/$piece.beats" "$out/$name.beats"
{
  echo "piece $piece"
  echo "half $half"
  echo "sound $sound"
  echo "copy $copy"
  grep '^groups' "$scratch/$piece.groups"
  echo "first_note $first_note"
  [ "$copy" = noise ] || echo "first_sound $first_sound"
} >"$out/$name.about"
