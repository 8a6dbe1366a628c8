#!/usr/bin/env bash
# Live mode's beats on a whole evaluation set, in-process on a virtual feed (live_pace_eval at a
# sound card's pace), next to aubio's causal tracker (`aubio beat`) in the same run; every piece
# scored by live_score_eval and the figures printed per group and half (groups.py).
#
#     groups_eval.sh SET_DIR [BIN_DIR] [JOBS]
#
# KEEP=DIR keeps each piece's beats and scores. PIECES=PATTERN runs only the matching pieces.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
set_dir=$(cd "$1" && pwd)
bin=$(cd "${2:-$here/../../build/bin}" && pwd)
jobs=${3:-4}
work=${KEEP:-$(mktemp -d -t kalvora-live-groups.XXXXXX)}
mkdir -p "$work"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$here/groups.py" "$set_dir" >"$work/groups"
run_piece() {  # NAME
  "$bin/live_pace_eval" "$set_dir/$1.ogg" >"$work/$1.kalvora"
  aubio beat "$set_dir/$1.ogg" >"$work/$1.aubio" 2>/dev/null
  for t in kalvora aubio; do
    echo "$1 $t $("$bin/live_score_eval" "$set_dir/$1.beats" "$work/$1.$t")" >"$work/$1.$t.score"
  done
}
export -f run_piece
export bin set_dir work
awk '{print $1}' "$work/groups" | grep -E -- "${PIECES:-.}" | xargs -P "$jobs" -I{} bash -c 'run_piece "$1"' _ {}
cat "$work"/*.score >"$work/scores"
/usr/bin/python3 "$here/groups_report.py" "$work/groups" "$work/scores"
