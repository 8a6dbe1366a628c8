#!/usr/bin/env bash
# The real program plays a short song of its own folder: a copy of the executable with a media/
# folder made here. Every beat of the script is played and the picture changes from beat to beat,
# then stays still while the program idles; Escape ends it with status 0; and what it handed to
# the sound device (SDL's disk driver, which writes it to a file) is the decoded song, sample for
# sample, with nothing but silence before and after it.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
fixtures="$(dirname "$E2E_SCRIPT")/fixtures"

cc -O2 -o "$E2E_TMP/pcm_tool" "$fixtures/pcm_tool.c" -lm || e2e_fail "cannot build the PCM helper"

# The program works in the folder that holds it, with the bundled names.
app="$E2E_TMP/app"
mkdir -p "$app/media"
cp "$E2E_BIN/kalvora" "$app/kalvora"
song="$app/media/Morvane_-_01_-_Calling.ogg"
"$E2E_TMP/pcm_tool" tone 4 44100 | oggenc -Q -r -B 16 -C 2 -R 44100 -q 2 -o "$song" - ||
  e2e_fail "cannot encode the test song"
# The device must get the program's decoding unchanged; that decoding must agree with oggdec's
# but for rounding (a float sample exactly between two integers may go either way).
"$E2E_BIN/kalvora-oggpcm" "$song" "$E2E_TMP/song.raw" >/dev/null || e2e_fail "kalvora-oggpcm cannot decode the test song"
oggdec -Q -b 16 -R -o "$E2E_TMP/oggdec.raw" "$song" || e2e_fail "oggdec cannot decode the test song"
"$E2E_TMP/pcm_tool" near "$E2E_TMP/song.raw" "$E2E_TMP/oggdec.raw" 1 || e2e_fail "the program decodes the song unlike oggdec"

durations=(600 500 700 450 750)
e2e_beat_script "${durations[@]}" >"$app/media/Morvane_-_01_-_Calling.script"

written="$E2E_TMP/written.raw"
beat_log="$E2E_TMP/beats.log"
# The disk driver hands one 512-frame buffer to its file every 11 ms, about the pace of a sound card.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$written" SDL_DISKAUDIODELAY=11 KALVORA_BEAT_LOG="$beat_log"
e2e_start "$app/kalvora"
window=$(e2e_wait_window Kalvora 30)
xdotool mousemove --window "$window" 320 320

# beats_started N SECONDS: waits until the player has reached beat N - 1.
beats_started() {
  local deadline=$((SECONDS + $2))
  until [ -f "$beat_log" ] && [ "$(wc -l <"$beat_log")" -ge "$1" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "only $(cat "$beat_log" 2>/dev/null | wc -l) beats started within $2 s"
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended during the beats"
    sleep 0.02
  done
}
# Two moments of the beats. A screenshot takes about half a second, so the second one is only
# started once the first is done (the beats last 3 s together).
beats_started 2 30
during_first=$(e2e_screenshot "$window" play_song_beats1)
beats_started 3 10
during_later=$(e2e_screenshot "$window" play_song_beats2)

# The song (4 s) outlasts the beats (3 s): once all of it reached the device, the beats are over.
deadline=$((SECONDS + 20))
until offset=$("$E2E_TMP/pcm_tool" find "$written" "$E2E_TMP/song.raw" 2>/dev/null); do
  [ $SECONDS -lt $deadline ] || { "$E2E_TMP/pcm_tool" find "$written" "$E2E_TMP/song.raw" || true
    e2e_fail "the written sound does not hold the decoded song ($(stat -c %s "$written" 2>/dev/null || echo no) bytes written)"; }
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before the song was played"
  sleep 0.2
done
idle_first=$(e2e_screenshot "$window" play_song_idle1)
sleep 0.3
idle_later=$(e2e_screenshot "$window" play_song_idle2)

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape in the idle loop"

# Everything the device got until the end: still the song once, framed by silence only.
"$E2E_TMP/pcm_tool" find "$written" "$E2E_TMP/song.raw" >/dev/null || e2e_fail "the sound written by the end is not the song framed by silence"

cut -d, -f1 "$beat_log" | tr '\n' ' ' | grep -qx '0 1 2 3 4 ' || e2e_fail "beats played: $(cut -d, -f1 "$beat_log" | tr '\n' ' ')"
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }
differ "$during_first" "$during_later" || e2e_fail "the picture did not change during the beats"
differ "$idle_first" "$idle_later" && e2e_fail "the picture changed while the program idled"
[ "$(convert "$idle_first" -format '%[fx:maxima]' info:)" != 0 ] || e2e_fail "the last frame left on screen is black"
echo "ok: ${#durations[@]} beats played, the song reached the device intact (after $offset frames of silence), Escape ended the idle program with status 0"
