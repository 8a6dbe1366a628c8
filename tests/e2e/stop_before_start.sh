#!/usr/bin/env bash
# Stopping is answered at once before anything plays: SIGTERM or SIGINT right before a dialog
# opens ends the program with status 0 and no dialog shown; SIGTERM, SIGINT or a close request
# while a song's files are being opened (here with a cache entry that is a FIFO no one writes to,
# which is never waited on) end it with status 0.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
export GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=dummy

no_windows_left() {
  if xdotool search --onlyvisible --name '.' >/dev/null 2>&1; then
    e2e_fail "$1: windows left after the program ended: $(xdotool search --onlyvisible --name '.' getwindowname %@)"
  fi
}

for dialog in box file; do
  for signal in TERM INT; do
    e2e_start "$E2E_BIN/dialog_after_signal" "$dialog" "$signal"
    e2e_wait_exit 30
    [ "$E2E_STATUS" = 0 ] || e2e_fail "SIG$signal before a $dialog: exit status $E2E_STATUS"
    no_windows_left "SIG$signal before a $dialog"
    echo "ok: SIG$signal right before a $dialog ends the program with status 0, showing nothing"
  done
done

cc -o "$E2E_TMP/close_request" "$(dirname "$E2E_SCRIPT")/window_close_request.c" -lX11 ||
  e2e_fail "cannot build the close request helper"
# A song whose cache entry is a FIFO that no one writes to: a program that read it would wait for
# ever. The entry's name is the one a first run gives it.
song="$E2E_TMP/four seconds.ogg"
sox "$E2E_BIN/media/Morvane_-_01_-_Calling.ogg" "$song" trim 0 4 || e2e_fail "sox cannot cut the song"
export XDG_CACHE_HOME="$E2E_TMP/cache"
e2e_start "$E2E_BIN/kalvora" --stay "$song"
window=$(e2e_wait_window "$E2E_SONG_WINDOW" 60)
deadline=$((SECONDS + 60))
until compgen -G "$XDG_CACHE_HOME/kalvora/*.script" >/dev/null; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the first run kept nothing in the cache"
  sleep 0.05
done
e2e_hold_escape_until_exit "$window" 30
entry=$(compgen -G "$XDG_CACHE_HOME/kalvora/*.script")
rm "$entry"
mkfifo "$entry"

for stop in TERM INT close; do
  e2e_start "$E2E_BIN/kalvora" --stay "$song"
  window=$(e2e_wait_window "$E2E_SONG_WINDOW" 60)
  if [ "$stop" = close ]; then
    "$E2E_TMP/close_request" "$window" || e2e_fail "could not send the close request"
  else
    kill -"$stop" "$E2E_PID"
  fi
  e2e_wait_exit 10
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$stop while the song's files are opened: exit status $E2E_STATUS"
  [ -z "$(e2e_complaints)" ] || e2e_fail "$stop while the song's files are opened: $(e2e_complaints)"
  echo "ok: $stop while a song's files are still being opened ends the program with status 0"
done
