#!/usr/bin/env bash
# The capture devices as the real program finds them through SDL: --list-devices prints the disk
# driver's device on stdout with status 0, with or without a display; where nothing can be
# captured (SDL's dummy driver only pretends) or the named device is not there, --list-devices and
# --listen say so on one line beginning "kalvora: " and end with status 1, and --listen never
# opens a window.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

printf '\0\0\0\0' >"$E2E_TMP/in.raw"
export SDL_DISKAUDIOFILEIN="$E2E_TMP/in.raw" SDL_DISKAUDIOFILE="$E2E_TMP/out.raw"

status=0
SDL_AUDIODRIVER=disk "$E2E_BIN/kalvora" --list-devices >"$E2E_TMP/list.out" 2>"$E2E_TMP/program.err" || status=$?
[ "$status" = 0 ] || e2e_fail "--list-devices with the disk driver: status $status"
[ "$(cat "$E2E_TMP/list.out")" = "System audio capture device" ] ||
  e2e_fail "--list-devices with the disk driver printed: $(cat "$E2E_TMP/list.out")"
[ ! -s "$E2E_TMP/program.err" ] || e2e_fail "--list-devices wrote to stderr"
echo "ok: --list-devices lists the disk driver's device, status 0"

# Listing needs no display.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk "$E2E_BIN/kalvora" --list-devices >"$E2E_TMP/list.out" \
  2>"$E2E_TMP/program.err" || status=$?
[ "$status" = 0 ] || e2e_fail "--list-devices without a display: status $status, $(cat "$E2E_TMP/program.err")"
[ "$(cat "$E2E_TMP/list.out")" = "System audio capture device" ] ||
  e2e_fail "--list-devices without a display printed: $(cat "$E2E_TMP/list.out")"
echo "ok: --list-devices without a display"

# driver|arguments (separated by ";")|what the line says
cases=(
  "dummy|--list-devices|captures nothing"
  "dummy|--listen|captures nothing"
  "disk|--listen=Monitor of Nothing|no capture device named 'Monitor of Nothing' (see 'kalvora --list-devices')"
  "disk|--listen;$E2E_TMP/in.raw|no capture device named '$E2E_TMP/in.raw'"
)
for c in "${cases[@]}"; do
  IFS='|' read -r driver arguments expected <<<"$c"
  IFS=';' read -ra args <<<"$arguments"
  SDL_AUDIODRIVER=$driver e2e_start "$E2E_BIN/kalvora" "${args[@]}"
  # Any window of the program, shown or not yet, while it runs.
  deadline=$((SECONDS + 30))
  while kill -0 "$E2E_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$driver $arguments: still running after 30 s"
    if [ -n "$(xdotool search --name '^Kalvora$' 2>/dev/null || true)" ]; then
      e2e_fail "$driver $arguments: a window opened"
    fi
    sleep 0.02
  done
  e2e_wait_exit 5
  [ "$E2E_STATUS" = 1 ] || e2e_fail "$driver $arguments: status $E2E_STATUS, not 1"
  [ "$(wc -l <"$E2E_TMP/program.err")" = 1 ] || e2e_fail "$driver $arguments: not one line on stderr"
  grep -q "^kalvora: " "$E2E_TMP/program.err" || e2e_fail "$driver $arguments: the line does not begin with 'kalvora: '"
  grep -qF -- "$expected" "$E2E_TMP/program.err" || e2e_fail "$driver $arguments: the line does not say \"$expected\""
  [ ! -s "$E2E_TMP/program.out" ] || e2e_fail "$driver $arguments: wrote to stdout"
  echo "ok ($driver, $arguments): status 1, no window, $(cat "$E2E_TMP/program.err")"
done
