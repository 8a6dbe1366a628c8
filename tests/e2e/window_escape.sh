#!/usr/bin/env bash
# The real program in a real window: captioned "Kalvora", a 640 x 640 drawing area that cannot be
# resized; holding Escape ends it with status 0.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

e2e_start "$E2E_BIN/kalvora"
window=$(e2e_wait_window Kalvora 30)
e2e_check_drawing_area "$window" 640 640
shot=$(e2e_screenshot "$window" window_escape)
[ "$(identify -format '%w x %h' "$shot")" = "640 x 640" ] || e2e_fail "screenshot is not 640 x 640"

# Keys go to the window under the pointer (no window manager gives focus here). The program
# looks at Escape once a frame, so it is held until the program has ended.
xdotool mousemove --window "$window" 320 320
xdotool keydown Escape
e2e_wait_exit 60
xdotool keyup Escape
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
echo "ok: window 640 x 640 captioned Kalvora, Escape ends it with status 0"
