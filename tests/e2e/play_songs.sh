#!/usr/bin/env bash
# Songs named on the command line, from the user's own folder: a FLAC file with a hand-made
# beat script beside it, then a WAV file with one of its own, play their beats in turn in one
# window (the beat log, named relative to the user's folder, shows both schedules), and Escape
# ends the program with status 0. A wrong command line is one line on stderr and status 2, with
# no window.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

music="$E2E_TMP/my music"
mkdir -p "$music"
sox -n -r 44100 -c 2 -b 16 "$music/first song.flac" synth 1.6 sine 440 vol 0.5 || e2e_fail "sox cannot make a FLAC song"
sox -n -r 44100 -c 1 -b 16 "$music/second.wav" synth 1.2 sine 330 vol 0.5 || e2e_fail "sox cannot make a WAV song"

e2e_beat_script 500 500 500 >"$music/first song.script"
e2e_beat_script 400 400 >"$music/second.script"

# A wrong command line: one line naming what is wrong, status 2, nothing opened.
for args in "--loud" "$music/missing.flac"; do
  status=0
  "$E2E_BIN/kalvora" "$args" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  [ "$status" = 2 ] || e2e_fail "status $status for '$args'"
  [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || e2e_fail "not one line for '$args': $(cat "$E2E_TMP/err")"
  if xdotool search --name '^Kalvora$' >/dev/null 2>&1; then e2e_fail "a window opened for '$args'"; fi
done

beat_log="$E2E_TMP/beats.log"
# Relative names, from the user's folder, also the log's: the program itself runs in its own.
cd "$music"
export KALVORA_BEAT_LOG=../beats.log
"$E2E_BIN/kalvora" --stay "first song.flac" second.wav >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
E2E_PID=$!
window=$(e2e_wait_window "$E2E_SONG_WINDOW" 30)
xdotool mousemove --window "$window" 320 320

deadline=$((SECONDS + 40))
until [ -f "$beat_log" ] && [ "$(cut -d, -f1 "$beat_log" | tr '\n' ' ')" = "0 1 2 0 1 " ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "beats played: $(cut -d, -f1 "$beat_log" 2>/dev/null | tr '\n' ' ')"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended during the songs"
  sleep 0.05
done
last=$(e2e_screenshot "$window" play_songs_last)
[ "$(convert "$last" -format '%[fx:maxima]' info:)" != 0 ] || e2e_fail "the last frame left on screen is black"

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
[ -z "$(e2e_complaints)" ] || e2e_fail "the program complained: $(e2e_complaints)"
# Without a session bus the media controls are missing, said in one line, and all else works.
[ "$(grep -c '^kalvora: no media controls: no session bus' "$E2E_TMP/program.err")" = 1 ] ||
  e2e_fail "no line about the missing session bus: $(cat "$E2E_TMP/program.err")"

# Without --stay the window closes 2 s after the last song's music, with status 0.
start=$SECONDS
e2e_start "$E2E_BIN/kalvora" second.wav
e2e_wait_window "$E2E_SONG_WINDOW" 30 >/dev/null
e2e_wait_exit 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS at the end of the list"
[ $((SECONDS - start)) -ge 3 ] || e2e_fail "closed $((SECONDS - start)) s after its start, before the music and 2 s were over"
echo "ok: a FLAC and a WAV song with their own scripts played in turn (beats 0 1 2, then 0 1); a wrong command line gave status 2; the window closed itself after the list"
