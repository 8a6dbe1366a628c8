#!/usr/bin/env bash
# Full screen on a 1920 x 1080 display under a window manager: --fullscreen starts there, with the
# 640 x 640 picture scaled to the screen's height in the middle and black left and right of it;
# F11 goes back to the described 640 x 640 window, a double click to full screen again; holding
# Escape still ends the program with status 0.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
export E2E_SCREEN=1920x1080
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
e2e_start_window_manager

# colours PICTURE WIDTH HEIGHT X Y: how many colours the rectangle of the picture holds.
colours() { convert "$1" -crop "$2x$3+$4+$5" +repage -format '%k' info:; }
# painted_screen NAME SECONDS: waits until the picture in the middle of the screen is painted (the
# wait message is white on black; a painted frame has the palette's colours) and the margins have
# been drawn once (until the first frame after the switch, the screen beside a new full-screen
# window still shows what was there before, or the 640 x 640 window alone is painted in the
# middle); leaves it in NAME. Margins that never settle are left to the checks below.
painted_screen() {
  local deadline=$((SECONDS + $2))
  while :; do
    import -window root "$E2E_TMP/$1.png"
    if [ "$(colours "$E2E_TMP/$1.png" 1080 1080 420 0)" -gt 16 ]; then
      [ "$(colours "$E2E_TMP/$1.png" 420 1080 0 0)" = 1 ] &&
        [ "$(colours "$E2E_TMP/$1.png" 420 1080 1500 0)" = 1 ] && return 0
      [ $SECONDS -lt $deadline ] || return 0
    fi
    [ $SECONDS -lt $deadline ] || e2e_fail "no painted frame on the screen within $2 s"
    sleep 0.3
  done
}

e2e_start "$E2E_BIN/kalvora" --fullscreen
window=$(e2e_wait_window Kalvora 30)
e2e_wait_size "$window" 1920 1080 10
painted_screen fullscreen 30
e2e_screenshot "$window" window_fullscreen >/dev/null
# Black on both sides of the picture, and the picture reaches right across the middle: the
# outer quarters of the picture (beyond 640 pixels from the left) are painted too.
[ "$(colours "$E2E_TMP/fullscreen.png" 420 1080 0 0)" = 1 ] || e2e_fail "the left margin is not all one colour"
[ "$(colours "$E2E_TMP/fullscreen.png" 420 1080 1500 0)" = 1 ] || e2e_fail "the right margin is not all one colour"
[ "$(convert "$E2E_TMP/fullscreen.png" -format '%[hex:p{10,540}] %[hex:p{1910,540}]' info:)" = "000000 000000" ] ||
  e2e_fail "the margins are not black"
[ "$(colours "$E2E_TMP/fullscreen.png" 300 1080 1100 0)" -gt 4 ] || e2e_fail "the picture is not scaled to the screen"

# F11 leaves full screen: the described window, not resizable.
xdotool mousemove 960 540
xdotool key --window "$window" F11
e2e_wait_size "$window" 640 640 10
e2e_check_drawing_area "$window" 640 640
e2e_screenshot "$window" window_fullscreen_left >/dev/null

# A double click on the picture goes back.
xdotool mousemove --window "$window" 320 320 click --repeat 2 --delay 80 1
e2e_wait_size "$window" 1920 1080 10

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape in full screen"
echo "ok: --fullscreen, F11 and a double click; picture scaled to fit with black margins; status 0"
