#!/usr/bin/env bash
# The media controls as media keys, desktop widgets and playerctl use them, on a private session
# bus: the song's metadata, play-pause (and the position held meanwhile), seeking to a place and
# by an offset, the volume, next and previous (with the window's title), and the signals that
# tell of every change.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
e2e_enter_session_bus "$@"
E2E_BIN=$(realpath "$1")
command -v playerctl >/dev/null || e2e_fail "playerctl is not installed (scripts/install-deps.sh)"

music="$E2E_TMP/music"
mkdir -p "$music"
for name in One Two; do
  sox -n -r 22050 -c 1 -b 16 "$music/$name.wav" synth 20 sine 330 vol 0.3 || e2e_fail "sox cannot make a song"
  oggenc -Q -t "Song $name" -a "Die Band" -l "Das Album" -o "$music/$name.ogg" "$music/$name.wav" ||
    e2e_fail "oggenc cannot make a song"
  rm "$music/$name.wav"
  # Beats of half a second over the whole song, so no analysis is needed.
  e2e_beat_script $(for _ in $(seq 40); do echo 500; done) >"$music/$name.script"
done

pc() { playerctl --player=kalvora "$@" 2>/dev/null; }
# until_says WHAT SECONDS COMMAND...: waits until the command prints WHAT.
until_says() {
  local want=$1 deadline=$((SECONDS + $2)) got=""
  shift 2
  while [ $SECONDS -lt $deadline ]; do
    got=$("$@" || true)
    [ "$got" = "$want" ] && return 0
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended; '$*' said '$got'"
    sleep 0.1
  done
  e2e_fail "'$*' says '$got', not '$want'"
}
seconds() { pc position | cut -d. -f1; }
title() { xprop -id "$window" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'; }

e2e_start "$E2E_BIN/kalvora" --stay "$music/One.ogg" "$music/Two.ogg"
window=$(e2e_wait_window "$E2E_SONG_WINDOW" 30)
until_says Playing 20 pc status
pc --follow status >"$E2E_TMP/follow.log" &
follower=$!
gdbus monitor --session --dest org.mpris.MediaPlayer2.kalvora >"$E2E_TMP/monitor.log" 2>&1 &
monitor=$!

until_says "Die Band|Song One|Das Album|20000000|file://$music/One.ogg" 5 \
  pc metadata --format '{{xesam:artist}}|{{xesam:title}}|{{xesam:album}}|{{mpris:length}}|{{xesam:url}}'
[ "$(title)" = "Die Band – Song One – Kalvora" ] || e2e_fail "window title '$(title)'"
# The desktop shows the player with its menu entry's name and icon.
entry=$(gdbus call --session --dest org.mpris.MediaPlayer2.kalvora --object-path /org/mpris/MediaPlayer2 \
  --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 DesktopEntry | sed -n "s/^(<'\(.*\)'>,)$/\1/p")
[ -f "$(dirname "$E2E_SCRIPT")/../../packaging/$entry.desktop" ] || e2e_fail "DesktopEntry '$entry' is no menu entry of ours"

pc play-pause
until_says Paused 5 pc status
held=$(pc position)
sleep 1
[ "$(pc position)" = "$held" ] || e2e_fail "the position moved on while paused: $held, then $(pc position)"
pc play-pause
until_says Playing 5 pc status

pc position 12
until_says 12 5 seconds
pc position 5-
until_says 7 5 seconds

pc volume 0.5
until_says 0.500000 5 pc volume

pc next
until_says "Song Two" 10 pc metadata xesam:title
[ "$(title)" = "Die Band – Song Two – Kalvora" ] || e2e_fail "window title '$(title)'"
pc previous
until_says "Song One" 10 pc metadata xesam:title
[ "$(seconds)" -lt 5 ] || e2e_fail "the song before started at $(seconds) s, not from its start"

kill "$follower" "$monitor" 2>/dev/null || true
# Each jump told as one, with where it went.
grep -q 'Player.Seeked (int64 12000000,)' "$E2E_TMP/monitor.log" ||
  e2e_fail "no Seeked to 12 s: $(grep Seeked "$E2E_TMP/monitor.log")"
[ "$(grep -c 'Player.Seeked' "$E2E_TMP/monitor.log")" = 2 ] || e2e_fail "Seeked: $(grep Seeked "$E2E_TMP/monitor.log")"
# Told as they came, without a flicker between the songs.
[ "$(tr '\n' ' ' <"$E2E_TMP/follow.log")" = "Playing Paused Playing " ] ||
  e2e_fail "the changes told: $(tr '\n' ' ' <"$E2E_TMP/follow.log")"

e2e_hold_escape_until_exit "$window" 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
[ ! -s "$E2E_TMP/program.err" ] || e2e_fail "the program complained: $(cat "$E2E_TMP/program.err")"
echo "ok: playerctl read the metadata, paused and resumed, sought, set the volume, went to the next and previous song"
