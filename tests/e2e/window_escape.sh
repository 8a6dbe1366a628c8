#!/usr/bin/env bash
# The real program in a real window: captioned "Kalvora", a 640 x 640 drawing area that cannot be
# resized; holding Escape ends it with status 0. Started through a link from elsewhere, it still
# works in the folder that holds the executable (where media/ is).
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

ln -s "$E2E_BIN/kalvora" "$E2E_TMP/kalvora-link"
cd /
e2e_start "$E2E_TMP/kalvora-link"
window=$(e2e_wait_window Kalvora 30)
[ "$(readlink "/proc/$E2E_PID/cwd")" = "$E2E_BIN" ] || e2e_fail "works in $(readlink "/proc/$E2E_PID/cwd"), not $E2E_BIN"
e2e_check_drawing_area "$window" 640 640
shot=$(e2e_screenshot "$window" window_escape)
[ "$(identify -format '%w x %h' "$shot")" = "640 x 640" ] || e2e_fail "screenshot is not 640 x 640"

e2e_hold_escape_until_exit "$window" 60
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
echo "ok: window 640 x 640 captioned Kalvora, Escape ends it with status 0"
