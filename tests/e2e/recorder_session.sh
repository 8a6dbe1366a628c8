#!/usr/bin/env bash
# A whole recording in a real window: the recorder's 600 x 400 window, the music dialog, the
# info screen, keys tapped at known moments (digits with and without Alt, Enter, Escape), the
# beat script written beside the song with those beats, then playback in a 640 x 640 window of its
# own, ended by holding Escape with status 0.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/recorder_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")

# Keys are tapped through XTest by a small helper that notes the moment of each press, so every
# beat can be held against the time between its two presses. The recorder takes a key's time when
# its character arrives, and a busy shared machine may delay a key by tens of milliseconds either
# way. The pauses differ from their neighbours by 300 ms or more, so a beat timed from the wrong
# pair of keys is still told apart with that much room.
TOLERANCE_MS=150
cc -o "$E2E_TMP/tapper" "$(dirname "$E2E_SCRIPT")/recorder_tapper.c" -lX11 -lXtst ||
  e2e_fail "cannot build the key tapper"

recorder_prepare "$E2E_BIN"
recorder_to_info_screen 30
window=$RECORDER_WINDOW
e2e_check_drawing_area "$window" 600 400
e2e_screenshot "$window" recorder_info_screen >/dev/null

# Each tap: the pause after the press before (ms) and the key; alt+ holds Alt around the press.
taps=(0 space 500 2 1000 alt+7 300 Return 800 3 400 Escape)
# Shift first: it queues no character, so the recording has not begun; and the first key XTest
# sends into a fresh display arrives late (once, up to 100 ms on a busy machine), which would
# otherwise shorten the first beat.
"$E2E_TMP/tapper" 0 Shift_L >/dev/null || e2e_fail "the key tapper failed"
sleep 0.3
mapfile -t pressed < <("$E2E_TMP/tapper" "${taps[@]}") || e2e_fail "the key tapper failed"
records=$((${#taps[@]} / 2 - 1))
[ "${#pressed[@]}" = $((records + 1)) ] || e2e_fail "the key tapper pressed ${#pressed[@]} keys"

# Written under another name and renamed into place: complete once it is there.
script_file="${SONG%.ogg}.script"
deadline=$((SECONDS + 10))
until [ -s "$script_file" ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "no beat script at $script_file within 10 s"
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the recorder ended without writing $script_file"
  sleep 0.05
done
mapfile -t bytes < <(od -An -tu1 -v "$script_file" | tr -s ' ' '\n' | grep -v '^$')
[ "${#bytes[@]}" = $((4 + 7 * records)) ] ||
  e2e_fail "beat script is ${#bytes[@]} bytes, not $((4 + 7 * records))"
int32() { # little-endian signed 32-bit at byte offset $1
  local v=$((bytes[$1] | bytes[$1 + 1] << 8 | bytes[$1 + 2] << 16 | bytes[$1 + 3] << 24))
  [ $v -ge 2147483648 ] && v=$((v - 4294967296))
  echo $v
}
[ "$(int32 0)" = "$records" ] || e2e_fail "beat script counts $(int32 0) beats, not $records"

# What each beat must hold, from the key that started it: variety, painting, brush, each a
# number or lo-hi for a random draw. Space chooses nothing (all 0); '2' paints kind 1 with a
# random brush; Alt+7 brush 6 with a random kind; Enter full randomness, the rest as before;
# '3' kind 2 with a random brush, randomness off.
expected=(
  "0 0 0"
  "0 1 0-6"
  "0 0-4 6"
  "1 same 6"
  "0 2 0-6"
)
in_range() { # value spec
  case $2 in
    *-*) [ "$1" -ge "${2%-*}" ] && [ "$1" -le "${2#*-}" ] ;;
    *) [ "$1" = "$2" ] ;;
  esac
}
worst=0
for ((i = 0; i < records; i++)); do
  at=$((4 + 7 * i))
  variety=${bytes[$at]} duration=$(int32 $((at + 1))) painting=${bytes[$at + 5]} brush=${bytes[$at + 6]}
  read -r want_variety want_painting want_brush <<<"${expected[$i]}"
  [ "$want_painting" = same ] && want_painting=${bytes[$at - 7 + 5]}
  apart=$(((pressed[i + 1] - pressed[i] + 500) / 1000))
  error=$((duration - apart))
  echo "beat $i: ($variety, $duration, $painting, $brush); keys $apart ms apart, error $error ms"
  in_range "$variety" "$want_variety" && in_range "$painting" "$want_painting" && in_range "$brush" "$want_brush" ||
    e2e_fail "beat $i is ($variety, $duration, $painting, $brush), wants (${expected[$i]})"
  [ ${error#-} -le $TOLERANCE_MS ] || e2e_fail "beat $i lasts $duration ms, but its keys were pressed $apart ms apart"
  [ ${error#-} -gt $worst ] && worst=${error#-}
done

# Playback of the song just recorded, with its new beats, follows in a window of its own, 640 x 640
# as the picture is made for: the recorder's window is gone and the new one gets painted.
deadline=$((SECONDS + 20))
playback=
while :; do
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended after recording, before Escape"
  for id in $(xdotool search --onlyvisible --name '^Kalvora$' 2>/dev/null || true); do
    xwininfo -id "$id" 2>/dev/null | grep -q '^ *Width: 640$' && playback=$id
  done
  [ -n "$playback" ] && import -window "$playback" "$E2E_TMP/playing.png" 2>/dev/null &&
    [ "$(identify -format '%k' "$E2E_TMP/playing.png")" -gt 1 ] && break
  [ $SECONDS -lt $deadline ] || e2e_fail "no painted 640 x 640 playback window 20 s after recording"
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '^Kalvora$' | wc -l)" = 1 ] || e2e_fail "more than one window after recording"
e2e_check_drawing_area "$playback" 640 640
e2e_screenshot "$playback" recorder_session_playback >/dev/null
window=$playback

e2e_hold_escape_until_exit "$window" 60
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape in playback"
echo "ok: $records beats recorded as tapped (largest error $worst ms), playback in a 640 x 640 window, status 0"
