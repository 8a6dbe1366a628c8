#!/usr/bin/env bash
# A two-song playlist through a PulseAudio server of the test's own (a null output): each song's
# beats are on its sound as heard. The songs are clicks at irregular gaps with a beat per click,
# KALVORA_SYNC_MARK=1 shows each beat's first frame white, and ffmpeg records the screen and the
# output's monitor in one process (bench/sync/, as bench/sync_lag.sh measures it). The margin is
# wide on purpose: 150 ms is far beyond what a loaded machine's jitter gives and far below what a
# real fault gives (a second song that started with the first one's tail still queued, a picture
# that runs on the wall clock, a first frame shown before its sound: 0.1 to 1.3 s).
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
export E2E_SCREEN=640x640  # the window covers the screen: the patch recorded is its middle
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
sync_tools="$(dirname "$E2E_SCRIPT")/../../bench/sync"

for tool in pulseaudio pactl ffmpeg ffprobe python3; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps.sh installs it)"
done

export XDG_RUNTIME_DIR="$E2E_TMP/runtime" HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
  >"$E2E_TMP/pulse.log" 2>&1 &
pulse_pid=$!
recorder_pid=
player_pid=
end_all() {
  for p in $player_pid $recorder_pid; do kill "$p" 2>/dev/null || true; done
  kill "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  e2e_cleanup
}
trap end_all EXIT
deadline=$((SECONDS + 20))
until pactl info >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || { cat "$E2E_TMP/pulse.log" >&2; e2e_fail "the PulseAudio server did not start"; }
  sleep 0.1
done

mkdir "$E2E_TMP/songs"
python3 "$sync_tools/click_songs.py" "$E2E_TMP/songs" 2 6 >/dev/null
ffmpeg -v error -y -thread_queue_size 4096 -f x11grab -draw_mouse 0 -framerate 250 -video_size 8x8 -i "$DISPLAY+316,316" \
  -thread_queue_size 4096 -f pulse -fragment_size 1024 -i speakers.monitor \
  -map 0:v -c:v rawvideo -pix_fmt gray -fps_mode passthrough -map 1:a -c:a pcm_s16le -copyts \
  "$E2E_TMP/recording.nut" </dev/null >"$E2E_TMP/ffmpeg.log" 2>&1 &
recorder_pid=$!
deadline=$((SECONDS + 20))
until [ -s "$E2E_TMP/recording.nut" ]; do
  [ $SECONDS -lt $deadline ] || { cat "$E2E_TMP/ffmpeg.log" >&2; e2e_fail "ffmpeg does not record"; }
  sleep 0.05
done
sleep 3  # the sound's time stamps settle (match_marks.py leaves the first 3 s out)

(cd "$E2E_TMP/songs" && KALVORA_SYNC_MARK=1 SDL_AUDIODRIVER=pulseaudio \
  exec "$E2E_BIN/kalvora" song1.wav song2.wav >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err") &
player_pid=$!
seconds=$(python3 -c "import wave,glob; print(sum(wave.open(f).getnframes()/44100 for f in glob.glob('$E2E_TMP/songs/*.wav')))")
sleep "$(python3 -c "print($seconds + 2)")"
kill "$player_pid" 2>/dev/null || true  # a close request: the program ends with status 0
status=0
wait "$player_pid" || status=$?
player_pid=
kill -INT "$recorder_pid"
wait "$recorder_pid" 2>/dev/null || true
recorder_pid=

[ "$status" = 0 ] || e2e_fail "the player ended with status $status"
python3 "$sync_tools/match_marks.py" "$E2E_TMP/recording.nut" >"$E2E_TMP/lags.txt" || e2e_fail "no match: $(cat "$E2E_TMP/lags.txt")"
cat "$E2E_TMP/lags.txt"
for song in 1 2; do
  line=$(grep "^song $song:" "$E2E_TMP/lags.txt") || e2e_fail "song $song was not heard: $(cat "$E2E_TMP/lags.txt")"
  read -r matched clicks lag < <(echo "$line" | sed -E 's/^song [0-9]+: ([0-9]+)\/([0-9]+) clicks matched, lag median (-?[0-9.]+) ms.*/\1 \2 \3/')
  [ -n "$lag" ] || e2e_fail "song $song: none of its clicks had a white frame: $line"
  [ $((matched * 4)) -ge $((clicks * 3)) ] || e2e_fail "song $song: only $matched of $clicks clicks had a white frame"
  python3 -c "import sys; sys.exit(abs($lag) > 150)" ||
    e2e_fail "song $song: its picture is ${lag} ms off its sound (more than 150 ms)"
done
echo "ok: both songs' beats are shown on their sound"
