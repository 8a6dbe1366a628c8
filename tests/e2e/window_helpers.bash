# Shared by the window_*.sh end-to-end tests: runs the calling script again inside its own Xvfb,
# starts a program there and waits for its window or its end, always with a time limit.

# Under the sanitizers, leaks that system libraries keep for the life of the process are not ours.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/window_system_leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# xvfb-run -a takes the first free display from its start number on; starting somewhere random
# keeps runs that begin at the same moment (other builds on the machine) off each other's display.
e2e_display_number() { echo $((100 + RANDOM % 800)); }

# Call first with the script's arguments: re-runs the script under xvfb-run unless already there.
# The screen is 1024 x 768 unless E2E_SCREEN names another size (WIDTHxHEIGHT). By default an X
# server resets itself whenever its last client leaves, and a client that connects during the
# reset is refused: the readiness probe below, or a program that ended, would leave the next
# program to meet a resetting server ("x11 not available"). -noreset keeps it up throughout.
e2e_enter_xvfb() {
  if [ -z "${KALVORA_E2E_IN_XVFB:-}" ]; then
    exec env KALVORA_E2E_IN_XVFB=1 SDL_AUDIODRIVER=dummy \
      xvfb-run -a -n "$(e2e_display_number)" -s "-screen 0 ${E2E_SCREEN:-1024x768}x24 -noreset" bash "$E2E_SCRIPT" "$@"
  fi
  E2E_TMP=$(mktemp -d)
  # No session bus, whatever the machine has, unless a test starts one of its own: every run is
  # the same, and none reaches the user's own desktop.
  [ -n "${KALVORA_E2E_ON_BUS:-}" ] || unset DBUS_SESSION_BUS_ADDRESS
  # Schedules made for songs without a script are kept here, never in the user's own cache.
  export XDG_CACHE_HOME="$E2E_TMP/cache"
  E2E_PID=
  trap e2e_cleanup EXIT
  e2e_wait_display 20
}

# Call after e2e_enter_xvfb in a test that needs a session bus: re-runs the script on a private
# one of its own (only such tests get one: the others run as a desktop without a bus).
e2e_enter_session_bus() {
  if [ -z "${KALVORA_E2E_ON_BUS:-}" ]; then
    trap - EXIT
    rm -rf "$E2E_TMP"
    exec env KALVORA_E2E_ON_BUS=1 dbus-run-session -- bash "$E2E_SCRIPT" "$@"
  fi
}

# The X server answers before anything is started on it (on a busy machine it may not yet).
e2e_wait_display() {
  local deadline=$((SECONDS + $1))
  until xdpyinfo >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { echo "FAIL: display $DISPLAY does not answer" >&2; exit 1; }
    sleep 0.1
  done
}

e2e_cleanup() {
  if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then kill -9 "$E2E_PID" 2>/dev/null || true; fi
  rm -rf "$E2E_TMP"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_TMP/program.err" ]; then echo "--- program's stderr:" >&2; cat "$E2E_TMP/program.err" >&2; fi
  exit 1
}

# e2e_start PROGRAM [ARGUMENT...]: starts it in the background (its stderr kept in $E2E_TMP/program.err).
e2e_start() {
  "$@" >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_PID=$!
}

# e2e_complaints: what the program said on stderr, less the one line that tells there is no
# session bus for the media controls (there is none unless a test starts one).
e2e_complaints() { grep -v '^kalvora: no media controls: ' "$E2E_TMP/program.err" || true; }

# e2e_beat_script DURATION_MS...: prints a beat script of one block, one beat of each duration
# (full variety, the paintings and brushes in turn); each record is the variety, the duration
# (32-bit little-endian), the painting and the brush.
e2e_beat_script() {
  local durations=("$@") k
  e2e_le32 ${#durations[@]}
  for k in "${!durations[@]}"; do e2e_byte 0; e2e_le32 "${durations[$k]}"; e2e_byte $((k % 5)); e2e_byte $((k % 7)); done
}
e2e_byte() { printf "\\$(printf %03o "$1")"; }
e2e_le32() { e2e_byte $(($1 & 255)); e2e_byte $(($1 >> 8 & 255)); e2e_byte $(($1 >> 16 & 255)); e2e_byte $(($1 >> 24 & 255)); }

# The title of a window that plays songs: "Kalvora" until the first song starts, then the song's
# name and " – Kalvora".
E2E_SONG_WINDOW='(.* )?Kalvora'

# e2e_wait_window NAME SECONDS: prints the id of the visible window named exactly NAME (a regular
# expression).
e2e_wait_window() {
  local deadline=$((SECONDS + $2)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before showing a window named $1"
    sleep 0.05
  done
  e2e_fail "no window named $1 within $2 s"
}

# e2e_wait_until SECONDS TELL COMMAND...: waits until the command succeeds; once SECONDS have
# passed or the program ended, fails with what the command TELL prints (what was seen instead).
e2e_wait_until() {
  local deadline=$((SECONDS + $1)) tell=$2
  shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$("$tell")"
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended; $("$tell")"
    sleep 0.05
  done
}

# e2e_wait_exit SECONDS: waits for the program to end; its exit status is left in E2E_STATUS.
# (Not in a $(...) subshell: only this shell can collect its child's status.)
e2e_wait_exit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$E2E_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end within $1 s"
    sleep 0.05
  done
  E2E_STATUS=0
  wait "$E2E_PID" || E2E_STATUS=$?
  E2E_PID=
}

# e2e_hold_escape_until_exit WINDOW SECONDS: holds Escape over the window until the program ends
# (it looks at Escape once a frame, so a quick tap could fall between two looks); the exit status
# is left in E2E_STATUS. Keys go to the window under the pointer: no window manager gives focus.
e2e_hold_escape_until_exit() {
  xdotool mousemove --window "$1" 40 40
  xdotool keydown Escape
  e2e_wait_exit "$2"
  xdotool keyup Escape
}

# e2e_check_drawing_area WINDOW WIDTH HEIGHT
e2e_check_drawing_area() {
  local info width height
  info=$(xwininfo -id "$1")
  width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  [ "$width" = "$2" ] && [ "$height" = "$3" ] || e2e_fail "drawing area is ${width} x ${height}, not $2 x $3"
  # Not resizable: the smallest and the largest size the window asks for are its own size.
  xprop -id "$1" WM_NORMAL_HINTS | grep -q "minimum size: $2 by $3" || e2e_fail "window may be resized"
  xprop -id "$1" WM_NORMAL_HINTS | grep -q "maximum size: $2 by $3" || e2e_fail "window may be resized"
}

# e2e_screenshot WINDOW NAME: takes a picture of the window, prints where (in the test's own
# folder, so that copies of a test run side by side each check their own) and keeps a copy under
# the build's e2e-screenshots/ (renamed into place whole: the last run's picture).
e2e_screenshot() {
  local dir="$E2E_BIN/../e2e-screenshots" shot="$E2E_TMP/$2.png"
  import -window "$1" "$shot" || e2e_fail "no screenshot of window $1"
  mkdir -p "$dir"
  cp "$shot" "$dir/.$2.$$.png" && mv -f "$dir/.$2.$$.png" "$dir/$2.png"
  echo "$shot"
}

# e2e_start_window_manager: openbox on this display (full screen needs a window manager), ended
# with the display.
e2e_start_window_manager() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  local deadline=$((SECONDS + 20))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    [ $SECONDS -lt $deadline ] || { cat "$E2E_TMP/openbox.log" >&2; e2e_fail "openbox did not start within 20 s"; }
    sleep 0.1
  done
}

# e2e_wait_size WINDOW WIDTH HEIGHT SECONDS: waits until the window's drawing area has that size.
e2e_wait_size() {
  local deadline=$((SECONDS + $4)) size
  while :; do
    size=$(xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}')
    [ "$size" = "$2x$3" ] && return 0
    [ $SECONDS -lt $deadline ] || e2e_fail "window $1 is $size, not $2x$3, after $4 s"
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended while its window should become $2x$3"
    sleep 0.05
  done
}

# e2e_wait_painted WINDOW SECONDS: waits until the window shows a painted frame (the wait message is
# white on black; a painted frame has the palette's colours in it), failing on an "Error" box.
e2e_wait_painted() {
  local deadline=$((SECONDS + $2)) colours=0
  while [ "$colours" -le 16 ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "no painted frame within $2 s (last picture had $colours colours)"
    if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then
      e2e_fail "an Error message box appeared: the program did not find its music"
    fi
    sleep 0.5
    colours=$(import -window "$1" png:- | identify -format '%k' -)
  done
}
