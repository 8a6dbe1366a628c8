#!/usr/bin/env bash
# SIGTERM while a dialog is open ends the program at once, with status 0 as a close request does,
# and shows nothing more: the recorder's music dialog, and the player's message box about music
# that cannot be loaded (after which the music dialog would come).
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/recorder_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

recorder_prepare "$E2E_BIN"
# The player's copy finds its beat script but no music beside it.
player="$E2E_TMP/player"
mkdir -p "$player/media"
cp "$E2E_BIN/kalvora" "$player/"
cp "$E2E_TMP/program/media/$DEFAULT_SCRIPT_NAME.script" "$player/media/"

music_dialog() {
  e2e_start "$RECORDER"
  recorder_wait_window 30 >/dev/null
  e2e_wait_window 'Musik laden' 30 >/dev/null
}

message_box() {
  e2e_start "$player/kalvora"
  e2e_wait_window 'Error' 30 >/dev/null
}

for case in music_dialog message_box; do
  "$case"
  sleep 0.5  # the dialog's own loop is running
  kill -TERM "$E2E_PID"
  e2e_wait_exit 5
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$case: exit status $E2E_STATUS after SIGTERM"
  if xdotool search --onlyvisible --name '.' >/dev/null 2>&1; then
    e2e_fail "$case: windows left after the program ended: $(xdotool search --onlyvisible --name '.' getwindowname %@)"
  fi
  echo "ok: SIGTERM in the $case ends the program at once with status 0"
done
