#!/usr/bin/env bash
# The desktop backend's own tests in a real X display: presenting, keys and typed characters,
# GTK dialogs (the SdlDesktop suite of the test runner, which skips itself elsewhere).
set -euo pipefail
source "$(dirname "$(realpath "$0")")/window_helpers.bash"
bin=$(realpath "$1")
# GSETTINGS_BACKEND=memory: GTK keeps its settings in memory, as there is no session bus here.
exec env KALVORA_DESKTOP_TESTS=1 SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory \
  xvfb-run -a -n "$(e2e_display_number)" -s "-screen 0 1024x768x24" "$bin/kalvora_tests" --gtest_filter='SdlDesktop.*'
