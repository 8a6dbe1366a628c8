#!/usr/bin/env bash
# The desktop backend's own tests in a real X display: presenting, keys and typed characters,
# GTK dialogs (the SdlDesktop suite of the test runner, which skips itself elsewhere).
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
bin=$(realpath "$1")
# GSETTINGS_BACKEND=memory: GTK keeps its settings in memory, as there is no session bus here.
KALVORA_DESKTOP_TESTS=1 GSETTINGS_BACKEND=memory "$bin/kalvora_tests" --gtest_filter='SdlDesktop.*'
# Xvfb has no GPU, so the window surface was used above; the renderer's path shows the same.
# That path loads the GL driver, which SDL unloads before the leak check: what the driver keeps
# can then no longer be told from ours, so leaks are not looked for in this one run.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" KALVORA_PRESENT=renderer KALVORA_DESKTOP_TESTS=1 "$bin/kalvora_tests" \
  --gtest_filter='SdlDesktop.ShowsThePresentedCanvas*:SdlDesktop.WithoutAWindowManager*'
