#!/usr/bin/env bash
# The recorder under a window manager on a 1920 x 1080 display: F11 takes its window to full
# screen and back; each tap adds to the display below the help text; after Escape, playback opens
# its 640 x 640 window in full screen as well (the choice holds for the run), and holding Escape
# ends the program with status 0.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/recorder_helpers.bash"
export E2E_SCREEN=1920x1080
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
e2e_start_window_manager

recorder_prepare "$E2E_BIN"
recorder_to_info_screen 30
window=$RECORDER_WINDOW
xdotool windowactivate --sync "$window" || xdotool windowfocus --sync "$window"

xdotool key F11
e2e_wait_size "$window" 1920 1080 10
# The help text scaled by 1080 / 400 (and smoothed): it lights far more pixels than in the window.
# The window has its new size before the program has shown a frame in it, so look until the
# scaled text is there, for a few seconds.
light_pixels() { convert "$1" -colorspace gray -threshold 40% -format '%[fx:round(mean*w*h)]' info:; }
deadline=$((SECONDS + 10))
until import -window "$window" "$E2E_TMP/full_info.png" &&
  [ "$(light_pixels "$E2E_TMP/full_info.png")" -gt $(($(light_pixels "$E2E_TMP/info.png") * 4)) ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the help text is not scaled up in full screen"
  sleep 0.2
done

xdotool key F11
e2e_wait_size "$window" 600 400 10
e2e_check_drawing_area "$window" 600 400
sleep 0.3
import -window "$window" "$E2E_TMP/before_taps.png"
for key in space 2 3; do
  xdotool key "$key"
  sleep 0.4
done
import -window "$window" "$E2E_TMP/after_taps.png"
e2e_screenshot "$window" recorder_tap_display >/dev/null
# The help text stays; below it (from y 330) the count and the last beat appear in the same grey.
[ "$(compare -metric AE -extract 600x330+0+0 "$E2E_TMP/before_taps.png" "$E2E_TMP/after_taps.png" null: 2>&1 || true)" = 0 ] ||
  e2e_fail "the help text changed while tapping"
below() { convert "$1" -crop 600x70+0+330 +repage png:- | recorder_grey_pixels png:-; }
[ "$(below "$E2E_TMP/after_taps.png")" -gt "$(below "$E2E_TMP/before_taps.png")" ] ||
  e2e_fail "no tap display below the help text"

xdotool key F11
e2e_wait_size "$window" 1920 1080 10
xdotool key Escape
# Playback in a 640 x 640 window of its own, shown full screen.
deadline=$((SECONDS + 20))
playback=
until [ -n "$playback" ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "no playback window within 20 s of Escape"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended after recording"
  playback=$(xdotool search --onlyvisible --name '^Kalvora$' 2>/dev/null | grep -vx "$window" | head -n 1 || true)
  sleep 0.05
done
e2e_wait_size "$playback" 1920 1080 10
e2e_screenshot "$playback" recorder_fullscreen_playback >/dev/null
e2e_hold_escape_until_exit "$playback" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape in playback"
echo "ok: the recorder's window full screen and back, tap display, playback full screen, status 0"
