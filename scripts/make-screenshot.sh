#!/usr/bin/env bash
# Rebuilds docs/screenshot.png from three mid-beat frames drawn by kalvora-snapshot.
set -euo pipefail
bin=${1:-build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=()
for kind in 0 2 3; do
  "$bin/kalvora-snapshot" beat "$work/$kind" --seed 11 --kind "$kind" --brush $((kind + 1)) \
    --duration 1000 --veil $((kind + 1)) >/dev/null
  frames+=("$work/$kind/frame-040.png")
done
montage "${frames[@]}" -tile 3x1 -geometry 256x256+2+2 -background black docs/screenshot.png.tmp.png && convert docs/screenshot.png.tmp.png -strip -colors 64 PNG8:docs/screenshot.png && rm docs/screenshot.png.tmp.png
