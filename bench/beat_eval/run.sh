#!/usr/bin/env bash
# Runs the three beat trackers on every piece of the evaluation set, in the same run, and prints
# a Markdown table of the beat F-measure per piece and the mean, then each tracker's total time.
#
#     run.sh SET_DIR [BIN_DIR]
#
# SET_DIR is what make_set.sh made; BIN_DIR holds kalvora_beats_eval, qm_tempotrack_eval and
# score_beats_eval (default: build/bin of this tree, configured with -DKALVORA_BENCH=ON).
# Every tracker decodes the Ogg file itself and runs on one core (taskset -c 0); its time is the
# processor time it used, which a busy machine disturbs less than the wall clock.
set -euo pipefail
set_dir=$1
bin=${2:-$(cd "$(dirname "$0")/../.." && pwd)/build/bin}
work=$(mktemp -d -t kalvora-beat-eval.XXXXXX)
trap 'rm -rf "$work"' EXIT

trackers=(kalvora aubio qm)
command_for() {  # TRACKER FILE
  case $1 in
    kalvora) echo "$bin/kalvora_beats_eval $2" ;;
    aubio) echo "aubio beat $2" ;;
    qm) echo "$bin/qm_tempotrack_eval $2" ;;
  esac
}

declare -A total_f total_time
for t in "${trackers[@]}"; do total_f[$t]=0; total_time[$t]=0; done
audio_seconds=0
pieces=0
printf '| piece | BPM | kalvora | aubio | QM |\n|---|---|---|---|---|\n'
for beats in "$set_dir"/*.beats; do
  name=$(basename "$beats" .beats)
  ogg="$set_dir/$name.ogg"
  row="| $name | $(awk 'NR==2{a=$1} NR==3{printf "%.0f", 60/($1-a)}' "$beats")"
  for t in "${trackers[@]}"; do
    # shellcheck disable=SC2046
    /usr/bin/time -f '%U + %S' -o "$work/time" taskset -c 0 $(command_for "$t" "$ogg") >"$work/$t" 2>/dev/null
    total_time[$t]=$(echo "${total_time[$t]} + $(cat "$work/time")" | bc -l)
    f=$("$bin/score_beats_eval" "$beats" "$work/$t" | cut -d' ' -f1)
    total_f[$t]=$(echo "${total_f[$t]} + $f" | bc -l)
    row="$row | $f"
  done
  echo "$row |"
  audio_seconds=$(echo "$audio_seconds + $(soxi -D "$ogg")" | bc -l)
  pieces=$((pieces + 1))
done
row="| **mean of $pieces** | |"
for t in "${trackers[@]}"; do row="$row **$(printf '%.3f' "$(echo "${total_f[$t]} / $pieces" | bc -l)")** |"; done
echo "$row"
echo
printf 'Audio: %.0f s. Processor time (user + system) over the whole set, decoding included, one core:\n' "$audio_seconds"
for t in "${trackers[@]}"; do
  printf -- '- %s: %.1f s, %.0fx real time\n' "$t" "${total_time[$t]}" \
    "$(echo "$audio_seconds / ${total_time[$t]}" | bc -l)"
done
