# Shared by the recorder_*.sh end-to-end tests: a private copy of the recorder in a temporary
# folder with its own media/ (a short default beat script and song beside it), a song to record
# in another folder, and the steps of the music dialog and the info screen.
source "$(dirname "${BASH_SOURCE[0]}")/window_helpers.bash"

# GTK keeps its settings in memory: there is no session bus to save them through.
export GSETTINGS_BACKEND=memory

E2E_FIXTURES="$(dirname "${BASH_SOURCE[0]}")/../app/fixtures"
DEFAULT_SCRIPT_NAME="Morvane_-_01_-_Calling"

# recorder_prepare BIN_DIR: sets RECORDER (the copy to run) and SONG (the Ogg to pick).
recorder_prepare() {
  local program="$E2E_TMP/program"
  mkdir -p "$program/media" "$E2E_TMP/songs"
  cp "$1/kalvora-recorder" "$program/" || e2e_fail "no kalvora-recorder in $1"
  RECORDER="$program/kalvora-recorder"
  cp "$E2E_FIXTURES/quarter_second.ogg" "$program/media/$DEFAULT_SCRIPT_NAME.ogg"
  # Four beats of 250 ms, each painting kind 0 with brush 0: one block, 4 + 4 x 7 bytes.
  {
    printf '\x04\x00\x00\x00'
    for _ in 1 2 3 4; do printf '\x00\xfa\x00\x00\x00\x00\x00'; done
  } >"$program/media/$DEFAULT_SCRIPT_NAME.script"
  SONG="$E2E_TMP/songs/tapped.ogg"
  cp "$E2E_FIXTURES/quarter_second.ogg" "$SONG"
}

# recorder_wait_window SECONDS: prints the id of the recorder's 600 x 400 window. The program's
# first window (640 x 640, same caption) is replaced by it, so the size tells them apart.
recorder_wait_window() {
  local deadline=$((SECONDS + $1)) id
  while [ $SECONDS -lt $deadline ]; do
    for id in $(xdotool search --onlyvisible --name '^Kalvora$' 2>/dev/null || true); do
      if xwininfo -id "$id" 2>/dev/null | grep -q '^ *Width: 600$'; then echo "$id"; return 0; fi
    done
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the recorder ended before opening its window"
    sleep 0.05
  done
  e2e_fail "no 600 x 400 recorder window within $1 s"
}

# recorder_music_dialog SECONDS: prints the id of the visible "Musik laden" dialog.
recorder_music_dialog() {
  local id
  id=$(e2e_wait_window 'Musik laden' "$1")
  xdotool windowfocus --sync "$id" || e2e_fail "cannot focus the music dialog"
  echo "$id"
}

# recorder_pick_song DIALOG PATH: types the path into the dialog's location field and opens it.
recorder_pick_song() {
  xdotool key --window "$1" ctrl+l
  sleep 0.3
  xdotool type --delay 5 "$2"
  sleep 0.2
  xdotool key Return
}

# recorder_grey_pixels PICTURE: how many pixels have the info screen's colour (200, 200, 200).
recorder_grey_pixels() {
  convert "$1" -fill white -opaque 'rgb(200,200,200)' -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info:
}

# recorder_wait_info_screen WINDOW SECONDS: waits until the window shows the info screen's text.
# Its picture is left in $E2E_TMP/info.png.
recorder_wait_info_screen() {
  local deadline=$((SECONDS + $2)) grey
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the recorder ended before showing its info screen"
    if import -window "$1" "$E2E_TMP/info.png" 2>/dev/null; then
      grey=$(recorder_grey_pixels "$E2E_TMP/info.png")
      dark=$(convert "$E2E_TMP/info.png" -colorspace gray -threshold 10% -format '%[fx:round((1-mean)*100)]' info:)
      # Ten lines of text in grey on black: thousands of grey pixels and the rest dark. A blank
      # window has no grey; the file dialog still closing over the window (whose screen area the
      # screenshot takes) has grey in its frame, but little dark.
      if [ "$grey" -gt 2000 ] && [ "$dark" -gt 80 ]; then return 0; fi
    fi
    sleep 0.1
  done
  e2e_fail "no info screen in grey 200 within $2 s"
}

# recorder_to_info_screen SECONDS: starts the copy, picks $SONG and waits for the info screen;
# leaves the window's id in RECORDER_WINDOW with the pointer on it.
recorder_to_info_screen() {
  local dialog
  e2e_start "$RECORDER"
  RECORDER_WINDOW=$(recorder_wait_window "$1")
  dialog=$(recorder_music_dialog "$1")
  recorder_pick_song "$dialog" "$SONG"
  recorder_wait_info_screen "$RECORDER_WINDOW" "$1"
  # Keys go to the window under the pointer (no window manager gives focus here).
  xdotool mousemove --window "$RECORDER_WINDOW" 300 200
  sleep 0.2
}
