#!/usr/bin/env bash
# The recorder ends with status 0 and writes no beat script when the music dialog is cancelled,
# and when the first key on the info screen is Escape (the music never starts).
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/recorder_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

recorder_prepare "$E2E_BIN"
script_file="${SONG%.ogg}.script"

cancel_dialog() {
  e2e_start "$RECORDER"
  recorder_wait_window 30 >/dev/null
  recorder_music_dialog 30 >/dev/null
  # To the focused dialog as a plain key press: with --window, xdotool looks the window up again
  # between press and release, finds it gone with the program and never releases the key, and
  # the display, which lives on between the cases, would repeat that Escape into the next one.
  xdotool key Escape
}

escape_first() {
  recorder_to_info_screen 30
  xdotool key Escape
}

for case in cancel_dialog escape_first; do
  "$case"
  e2e_wait_exit 30
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$case: exit status $E2E_STATUS"
  [ ! -e "$script_file" ] || e2e_fail "$case: a beat script was written"
  [ -z "$(ls "$E2E_TMP/songs" | grep -v '^tapped.ogg$' || true)" ] || e2e_fail "$case: left $(ls "$E2E_TMP/songs")"
  echo "ok: $case ends with status 0 and no beat script"
done
