#!/usr/bin/env bash
# Live mode's beats on the whole evaluation set in-process, faster than real time and without a
# window (live_pace_eval: the same LiveBeats code, the capture's blocks and the frame loop's
# questions on a virtual clock): for trying changes to the tracker in a minute or two.
#
#     fast.sh SET_DIR [BIN_DIR] [PACE]
#
# PACE is the capture's speed over the clock's (default 1, a sound card's; run.sh reports what
# SDL's disk driver gave, and with that pace this reproduces the window's figures). Prints a
# Markdown table per piece, F and the median offset of the hits, and the means.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
set_dir=$1
bin=$(cd "${2:-$here/../../build/bin}" && pwd)
pace=${3:-1}
work=$(mktemp -d -t kalvora-live-fast.XXXXXX)
trap 'rm -rf "$work"' EXIT

pieces=()
for beats in "$set_dir"/*.beats; do pieces+=("$(basename "$beats" .beats)"); done
# Two at a time: the machine's two cores.
printf '%s\n' "${pieces[@]}" | xargs -P 2 -I{} sh -c '"$1/live_pace_eval" "$2/$3.ogg" "$4" >"$5/$3.live"' _ "$bin" "$set_dir" {} "$pace" "$work"

printf '| piece | F | offset ms |\n|---|---|---|\n'
sum=0
for name in "${pieces[@]}"; do
  read -r f _ _ offset < <("$bin/score_beats_eval" "$set_dir/$name.beats" "$work/$name.live")
  echo "| $name | $f | $offset |"
  sum=$(echo "$sum + $f" | bc -l)
  [ "$f" = 0.000 ] || echo "$offset" >>"$work/offsets"
done
printf '| **mean of %d** (pace %s) | **%.3f** | %s |\n' "${#pieces[@]}" "$pace" "$(echo "$sum / ${#pieces[@]}" | bc -l)" \
  "$(sort -g "$work/offsets" | awk '{v[NR] = $1} END {if (NR) printf "%.1f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2}')"
