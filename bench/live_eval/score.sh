#!/usr/bin/env bash
# The table of a live evaluation run (run.sh) from the folder it worked in: scores every piece's
# shown beats, aubio's and the in-process replay's against the annotations. run.sh calls it; with
# KEEP=DIR given to run.sh, a run can be scored again later.
#
#     score.sh WORK_DIR SET_DIR [BIN_DIR]
#
# Columns (F: beat F-measure, a hit within 70 ms, one to one, from 5 s on; offset: the median of
# shown minus annotated time over the hits, ms, negative early):
# kalvora: the beats the window showed on the music (KALVORA_LIVE_LOG); aubio: `aubio beat`, its
# beats as it flags them; aubio onsets: `aubio onset` with its detector's reported delay put back,
# a display flashing on every onset; in-process: live_pace_eval on the same samples at the pace the
# piece was captured; pace: the piece's length over the wall-clock time pace_feed.py took to feed
# it (1: real time). The means row: mean F; the median of the pieces' offsets (pieces with
# a hit); the median pace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1
set_dir=$2
bin=$(cd "${3:-$here/../../build/bin}" && pwd)

pieces=()
for beats in "$set_dir"/*.beats; do pieces+=("$(basename "$beats" .beats)"); done

# The log has one line per beat shown, index,ms on the capture timeline.
log_times() { awk -F, '$2 ~ /^-?[0-9.]+$/ {printf "%.6f\n", $2 / 1000}' "$1"; }

# The pace of each piece's capture, and the same samples in-process at that pace: what the window
# should have shown, had nothing but the pace differed.
: >"$work/paces"
for name in "${pieces[@]}"; do
  log_times "$work/$name.log" >"$work/$name.live" 2>/dev/null || : >"$work/$name.live"
  if [ -s "$work/$name.fed" ]; then
    read -r audio wall <"$work/$name.fed"
    pace=$(printf '%.3f' "$(echo "$audio / $wall" | bc -l)")
    echo "$pace" >"$work/$name.pace"
    echo "$pace" >>"$work/paces"
    "$bin/live_pace_eval" "$work/$name.wav" "$pace" >"$work/$name.replay"
  else
    echo "not fed" >"$work/$name.pace"
    : >"$work/$name.replay"
  fi
done

columns=(live aubio onset replay)
declare -A sum_f
for c in "${columns[@]}"; do sum_f[$c]=0; : >"$work/offsets.$c"; done
printf '| piece | BPM | kalvora F | offset ms | aubio F | offset ms | aubio onsets F | offset ms | in-process F | offset ms | pace |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|\n'
failures=0
for name in "${pieces[@]}"; do
  beats="$set_dir/$name.beats"
  row="| $name | $(awk 'NR==2{a=$1} NR==3{printf "%.0f", 60/($1-a)}' "$beats")"
  for c in "${columns[@]}"; do
    read -r f _ _ offset < <("$bin/score_beats_eval" "$beats" "$work/$name.$c")
    sum_f[$c]=$(echo "${sum_f[$c]} + $f" | bc -l)
    [ "$f" = 0.000 ] || echo "$offset" >>"$work/offsets.$c"
    row="$row | $f | $offset"
  done
  row="$row | $(cat "$work/$name.pace")"
  status=$(cat "$work/$name.status")
  if [ "$status" != 0 ]; then
    row="$row (exit $status)"
    failures=$((failures + 1))
  fi
  echo "$row |"
done
n=${#pieces[@]}
# The offsets' row: the median of the pieces' median offsets, over the pieces with any hit.
median() {  # FILE [PRINTF_FORMAT]
  sort -g "$1" | awk -v format="${2:-%.1f}" '{v[NR] = $1} END {if (NR) printf format, (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2; else printf "-"}'
}
row="| **mean of $n** | |"
for c in "${columns[@]}"; do
  row="$row **$(printf '%.3f' "$(echo "${sum_f[$c]} / $n" | bc -l)")** | $(median "$work/offsets.$c") |"
done
echo "$row $(median "$work/paces" %.3f) |"
echo
awk '{s += $1; if ($1 > m) m = $1} END {printf "Load average (1 min) while the windows ran: mean %.1f, highest %.1f, %d samples.\n", s / NR, m, NR}' "$work/load"
if ((failures)); then echo "score.sh: kalvora ended with an error on $failures pieces (see $work/*.err)" >&2; exit 1; fi
