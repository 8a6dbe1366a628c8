#!/usr/bin/env bash
# Runs the beat trackers on every copy of the evaluation set, in the same run, and prints Markdown
# tables: the mean beat F-measure per group of pieces, for the held half and the tune half, then
# every copy's figures, then each tracker's processor time.
#
#     run.sh SET_DIR [BIN_DIR [BEFORE_BIN_DIR]]
#
# SET_DIR is what make_set.sh made; BIN_DIR holds kalvora_beats_eval, qm_tempotrack_eval and
# score_beats_eval (default: build/bin of this tree, configured with -DKALVORA_BENCH=ON).
# BEFORE_BIN_DIR, when given, holds another build's kalvora_beats_eval (say, of main), run as the
# column "before" on the same files in the same run. JOBS (default 14) trackers run at once, each
# on a single thread; a tracker's time is the processor time it used, which a busy machine disturbs less
# than the wall clock.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
set_dir=$1
bin=${2:-$here/../../build/bin}
before=${3:-}
jobs=${JOBS:-14}
work=$(mktemp -d -t kalvora-beat-eval.XXXXXX)
trap 'rm -rf "$work"' EXIT

trackers=(kalvora)
[ -n "$before" ] && trackers+=(before)
trackers+=(aubio qm)
for beats in "$set_dir"/*.beats; do
  name=$(basename "$beats" .beats)
  for t in "${trackers[@]}"; do
    case $t in
      kalvora) command="$bin/kalvora_beats_eval" ;;
      before) command="$before/kalvora_beats_eval" ;;
      aubio) command="aubio beat" ;;
      qm) command="$bin/qm_tempotrack_eval" ;;
    esac
    echo "$name $t $command"
  done
done >"$work/jobs"
# One tracker on one copy: its beats and its processor time (user + system).
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 env SET_DIR="$set_dir" sh -c 'name=$1 t=$2; shift 2
  /usr/bin/time -f "%U %S" -o "$0/$name.$t.time" "$@" "$SET_DIR/$name.ogg" >"$0/$name.$t.out" 2>/dev/null' \
  "$work" <"$work/jobs"
while read -r name t _; do
  read -r user system <"$work/$name.$t.time"
  echo "$name $t $("$bin/score_beats_eval" --levels "$set_dir/$name.beats" "$work/$name.$t.out") $user $system \
$(soxi -D "$set_dir/$name.ogg")"
done <"$work/jobs" >"$work/scores"
/usr/bin/python3 "$here/summarise.py" "$set_dir" "$work/scores" "${trackers[@]}"
