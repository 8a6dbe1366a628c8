#!/usr/bin/env bash
# Files and a folder dragged from a file manager and dropped on the window while a song plays (a
# text/uri-list through X's drag and drop, the names percent-encoded): after that song they play
# next, in the order dropped, the folder's songs in name order, before the rest of the command
# line. Names with spaces, a percent sign and letters beyond ASCII are found as they are on disk;
# a file that cannot be played is told in one line and the list goes on.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
cc -o "$E2E_TMP/xdnd_drop" "$(dirname "$E2E_SCRIPT")/xdnd_drop.c" -lX11 || e2e_fail "cannot build the drag source"

music="$E2E_TMP/Meine Musik"
mkdir -p "$music/neue Lieder"
# song NAME TITLE BEATS: an Ogg Vorbis song by "Die Band" with a script beside it of BEATS beats
# of 400 ms; the songs have different numbers of beats, so that the beat log tells them apart.
song() {
  local beats=() k
  for ((k = 0; k < $3; ++k)); do beats+=(400); done
  sox -n -r 22050 -c 1 -b 16 "$E2E_TMP/song.wav" synth "$(($3 * 4 / 10)).$(($3 * 4 % 10))" sine 330 vol 0.3 ||
    e2e_fail "sox cannot make a song"
  oggenc -Q -t "$2" -a "Die Band" -o "$music/$1.ogg" "$E2E_TMP/song.wav" || e2e_fail "oggenc cannot make a song"
  e2e_beat_script "${beats[@]}" >"$music/$1.script"
}
song Eins Eins 150  # a minute, left with n once the drop is in
song "neue Lieder/1 Über den Wolken" "Über den Wolken" 2
song "neue Lieder/2 zwei Wege" "Zwei Wege" 3
song "100% Café" "Café" 4
song Zuletzt Zuletzt 5
echo "kein Lied" >"$music/kaputt – nicht hören.ogg"

beat_log="$E2E_TMP/beats.log"
export KALVORA_BEAT_LOG="$beat_log"
e2e_start "$E2E_BIN/kalvora" --stay "$music/Eins.ogg" "$music/Zuletzt.ogg"
window=$(e2e_wait_window "$E2E_SONG_WINDOW" 30)
title() { xprop -id "$window" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'; }
beats() { cut -d, -f1 "$beat_log" 2>/dev/null | tr '\n' ' '; }
played() { echo "beats played: $(beats), window title '$(title)'"; }
e2e_wait_until 30 played test -s "$beat_log"
[ "$(title)" = "Die Band – Eins – Kalvora" ] || e2e_fail "window title '$(title)' while the first song plays"

# The drop is over once the window has said it finished with it: what was dropped is then in the
# program's hands, before n goes to the next song.
"$E2E_TMP/xdnd_drop" "$window" "$music/neue Lieder" "$music/kaputt – nicht hören.ogg" "$music/100% Café.ogg" ||
  e2e_fail "the window did not take the drop"
xdotool mousemove --window "$window" 40 40
xdotool key n

# Done once the last song has played its fifth beat.
last_beat_played() { [ "$(title)" = "Die Band – Zuletzt – Kalvora" ] && [ "$(tail -n 1 "$beat_log" | cut -d, -f1)" = 4 ]; }
e2e_wait_until 60 played last_beat_played
# The first song's beats up to n, then 2, 3, 4 and 5 beats: the folder's two songs, the café
# song (the one that cannot play in between, with no beats), the rest of the command line.
after_first=$(beats | sed -E 's/^0( [1-9][0-9]*)* //')
[ "$after_first" = "0 1 0 1 2 0 1 2 3 0 1 2 3 4 " ] || e2e_fail "$(played)"

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
[ "$(e2e_complaints)" = "kalvora: cannot play '$music/kaputt – nicht hören.ogg': not an audio file in a supported format (Ogg Vorbis, Opus, FLAC, MP3, WAV)" ] ||
  e2e_fail "the program said: $(e2e_complaints)"
echo "ok: a folder of two songs, a file that cannot play and a song, dropped on the window, played next in that order (beats $(beats))"
