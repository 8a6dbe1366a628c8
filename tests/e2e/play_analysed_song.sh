#!/usr/bin/env bash
# A song with no beat script beside it: kalvora finds its beats, plays them and keeps the schedule
# in the cache; the second start plays the cached schedule (here replaced by a hand-made one of
# three beats, which only the cache can hold) and leaves the cache as it was.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

song="$E2E_TMP/eight seconds.ogg"
sox "$E2E_BIN/media/Morvane_-_01_-_Calling.ogg" "$song" trim 0 8 || e2e_fail "sox cannot cut the song"
cache="$XDG_CACHE_HOME/kalvora"
beat_log="$E2E_TMP/beats.log"
export KALVORA_BEAT_LOG="$beat_log"

# Plays until `beats` beats are logged, then holds Escape.
play_until() {
  local beats=$1 deadline
  rm -f "$beat_log"
  "$E2E_BIN/kalvora" --stay "$song" >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_PID=$!
  window=$(e2e_wait_window "$E2E_SONG_WINDOW" 60)
  deadline=$((SECONDS + 60))
  until [ -f "$beat_log" ] && [ "$(wc -l <"$beat_log")" -ge "$beats" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$(wc -l <"$beat_log" 2>/dev/null || echo no) beats logged, not $beats"
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended during the song"
    sleep 0.05
  done
  e2e_hold_escape_until_exit "$window" 30
  [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
  [ -z "$(e2e_complaints)" ] || e2e_fail "the program complained: $(e2e_complaints)"
}

play_until 8
entries=("$cache"/*.script)
[ "${#entries[@]}" = 1 ] && [ -s "${entries[0]}" ] || e2e_fail "the cache holds: $(ls -A "$cache" 2>&1)"
[ ! -e "${song%.ogg}.script" ] || e2e_fail "a script was written beside the song"
# The first beat of the made schedule starts a section.
[ "$(head -c 5 "${entries[0]}" | tail -c 1 | od -An -tu1 | tr -d ' ')" = 2 ] || e2e_fail "no section mark on the first record"

# Three beats of 400 ms, full variety off, kinds 0 1 2, brushes 0 1 2.
byte() { printf "\\$(printf %03o "$1")"; }
{ byte 3; byte 0; byte 0; byte 0; for k in 0 1 2; do byte 0; byte 144; byte 1; byte 0; byte 0; byte $k; byte $k; done; } >"${entries[0]}"
before=$(md5sum <"${entries[0]}")
play_until 3
[ "$(cut -d, -f1 "$beat_log" | tr '\n' ' ')" = "0 1 2 " ] || e2e_fail "beats played: $(cut -d, -f1 "$beat_log" | tr '\n' ' ')"
[ "$(md5sum <"${entries[0]}")" = "$before" ] || e2e_fail "the second start rewrote the cache"
echo "ok: a song without a script played its analysed beats, the cache kept them, the second start read the cache"
