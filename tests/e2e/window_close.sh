#!/usr/bin/env bash
# Closing the window (the WM_DELETE_WINDOW message a close button sends) ends the program with
# status 0, also when the request comes at once, during start-up: it is remembered until read.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

cc -o "$E2E_TMP/close_request" "$(dirname "$E2E_SCRIPT")/window_close_request.c" -lX11 ||
  e2e_fail "cannot build the close request helper"

e2e_start "$E2E_BIN/kalvora"
window=$(e2e_wait_window Kalvora 30)
"$E2E_TMP/close_request" "$window" || e2e_fail "could not send the close request"
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after a close request"
echo "ok: a close request ends the program with status 0"
