#!/usr/bin/env bash
# Without a display (none named, or one that cannot be reached) each program says so on one line
# that begins with its own name, and ends with a non-zero status: no crash, and no running on unseen.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/window_helpers.bash"
bin=$(realpath "$1")
err=$(mktemp)
trap 'rm -f "$err"' EXIT
failed=0
for program in kalvora kalvora-recorder; do
  for display in "" ":987"; do
    status=0
    if [ -z "$display" ]; then
      env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        timeout 60 "$bin/$program" >/dev/null 2>"$err" || status=$?
    else
      env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=dummy \
        timeout 60 "$bin/$program" >/dev/null 2>"$err" || status=$?
    fi
    lines=$(wc -l <"$err")
    if [ "$status" = 0 ] || [ "$status" -ge 124 ] || [ "$lines" != 1 ] || ! grep -q "^$program: " "$err"; then
      echo "FAIL ($program, DISPLAY='$display'): status $status (want 1 to 123), $lines lines on stderr" \
        "(want 1, beginning '$program: '):" >&2
      cat "$err" >&2
      failed=1
    else
      echo "ok ($program, DISPLAY='$display'): status $status, $(cat "$err")"
    fi
  done
done
exit $failed
