#!/usr/bin/env bash
# Without a display (none named, or one that cannot be reached) the program says so on one line
# and ends with a non-zero status: no crash, and no running on unseen.
set -euo pipefail
bin=$(realpath "$1")
err=$(mktemp)
trap 'rm -f "$err"' EXIT
failed=0
for display in "" ":987"; do
  status=0
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      timeout 60 "$bin/kalvora" >/dev/null 2>"$err" || status=$?
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=dummy \
      timeout 60 "$bin/kalvora" >/dev/null 2>"$err" || status=$?
  fi
  lines=$(wc -l <"$err")
  if [ "$status" = 0 ] || [ "$status" -ge 124 ] || [ "$lines" != 1 ]; then
    echo "FAIL (DISPLAY='$display'): status $status (want 1 to 123), $lines lines on stderr (want 1):" >&2
    cat "$err" >&2
    failed=1
  else
    echo "ok (DISPLAY='$display'): status $status, $(cat "$err")"
  fi
done
exit $failed
