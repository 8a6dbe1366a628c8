#!/usr/bin/env bash
# `kalvora --listen` through a PulseAudio server beside SDL's disk driver, on the same music in the
# same run: a 120 BPM click track, then pieces with exact beats (bench/beat_eval/make_set.sh).
#
#     bash bench/listen_paths.sh SET_DIR [BIN_DIR] [PIECES]
#     PIECES_LIST="name name ..." bash bench/listen_paths.sh SET_DIR [BIN_DIR]
#
# Each piece plays into both at once: paplay into a null output of a PulseAudio server of this
# run's own, whose monitor one program captures (through libpulse), and pace_feed.py into a FIFO
# that the other reads through SDL's disk driver at a sound card's pace, with as much silence
# before the piece as the first program captured before it, so that both hear the same samples.
# Both log the beats they show (KALVORA_LIVE_LOG) and, once a second, what they captured
# (KALVORA_CAPTURE_STATS): the frames lost, and where the sound began on their capture timeline,
# which puts the logged beats on the piece's own time to the frame. PIECES: how many of SET_DIR's pieces, in name order
# (default 6; 0 for the click track alone); PIECES_LIST instead names them (NAME.ogg and NAME.beats
# in SET_DIR), for a large set such as one half of make_set.sh's. XVFB_DISPLAY: the X display
# number to try first (default a random one from 100). Prints a Markdown table: F (a hit within 70 ms, one to
# one, from 5 s on), the median offset of the hits (ms, negative early) and the frames lost, per
# path, and the means; the machine's load goes to stderr.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
set_dir=$(cd "$1" && pwd)
bin=$(cd "${2:-$here/../build/bin}" && pwd)
count=${3:-6}

if [ -z "${KALVORA_LISTEN_PATHS_IN_XVFB:-}" ]; then
  exec env KALVORA_LISTEN_PATHS_IN_XVFB=1 xvfb-run -a -n "${XVFB_DISPLAY:-$((100 + RANDOM % 800))}" \
    -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$set_dir" "$bin" "$count"
fi
for tool in sox pulseaudio pactl paplay /usr/bin/python3 cc "$bin/kalvora" "$bin/score_beats_eval"; do
  command -v "$tool" >/dev/null || { echo "listen_paths.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d -t kalvora-listen-paths.XXXXXX)
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
  XDG_CACHE_HOME="$work/home/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
  >"$work/pulse.log" 2>&1 &
pulse_pid=$!
(while :; do cut -d' ' -f1 /proc/loadavg; sleep 10; done) >"$work/load" &
load_sampler=$!
keep_awake=
trap 'kill "$load_sampler" $keep_awake "$pulse_pid" 2>/dev/null || true; wait "$pulse_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
deadline=$((SECONDS + 20))
until pactl info >/dev/null 2>&1; do
  ((SECONDS < deadline)) || { cat "$work/pulse.log" >&2; echo "the PulseAudio server did not start" >&2; exit 1; }
  sleep 0.1
done
# Digital silence plays throughout, as some sound always does on a desktop. (It does not keep the
# null output's monitor handing over sound between the pieces: see pad below.)
paplay --raw --format=s16le --rate=44100 --channels=2 --device=speakers /dev/zero &
keep_awake=$!
sleep 0.5
kill -0 "$keep_awake" || { echo "listen_paths.sh: paplay cannot play silence" >&2; exit 1; }

# The pieces: the click track (made here, a hit every 500 ms from 250 ms), then SET_DIR's.
cc -O2 -o "$work/pcm_tool" "$here/../tests/e2e/fixtures/pcm_tool.c" -lm
"$work/pcm_tool" clicks 60 44100 250 500 >"$work/clicks.raw"
awk 'BEGIN { for (t = 0.25; t < 60; t += 0.5) printf "%.3f\n", t }' >"$work/clicks.beats"
pieces=(clicks)
if [ -n "${PIECES_LIST:-}" ]; then
  chosen=()
  for name in $PIECES_LIST; do
    [ -f "$set_dir/$name.ogg" ] && [ -f "$set_dir/$name.beats" ] ||
      { echo "listen_paths.sh: no $name.ogg and $name.beats in $set_dir" >&2; exit 1; }
    chosen+=("$set_dir/$name.beats")
  done
elif ((count > 0)); then
  mapfile -t chosen < <(printf '%s\n' "$set_dir"/*.beats | head -n "$count")
else
  chosen=()
fi
if ((${#chosen[@]} > 0)); then
  for beats in "${chosen[@]}"; do
    name=$(basename "$beats" .beats)
    sox "$set_dir/$name.ogg" -t raw -b 16 -e signed-integer -c 2 -r 44100 -L "$work/$name.raw"
    cp "$beats" "$work/$name.beats"
    pieces+=("$name")
  done
fi

# stats LOG_ERR: "FRAMES LOST SOUND_FROM" of the program's latest capture line.
stats() { sed -n 's/^kalvora: capture: \([0-9]*\) frames, \([0-9]*\) lost, sound from frame \(-\?[0-9]*\)$/\1 \2 \3/p' "$1" | tail -n 1; }
# first_sound RAW: the piece's first frame that is not silence.
first_sound() {
  /usr/bin/python3 -c 'import sys, array
a = array.array("h"); a.frombytes(open(sys.argv[1], "rb").read())
print(next((i // 2 for i, v in enumerate(a) if v), -1))' "$1"
}
# Every piece is played after a second of silence: the null output drops the first ~0.37 s of
# the sound that wakes it (parecord's recording of it begins 16483 frames into the piece), and
# this tracker's F on a piece changes by 0.2 when its first 0.37 s are missing.
pad=44100
# piece_times LOG ERR FIRST_SOUND: the logged beats in seconds of the piece, whose first sound
# (FIRST_SOUND frames into it) the capture heard at its frame "sound from".
piece_times() {
  local shift
  read -r _ _ from < <(stats "$2")
  shift=$((from - $3))
  awk -F, -v s="$shift" '{ printf "%.6f\n", $2 / 1000 - s / 44100 }' "$1"
}

listen() {  # PATH NAME, then the driver's variables
  local path=$1 name=$2
  shift 2
  env "$@" KALVORA_LIVE_LOG="$work/$name.$path.log" KALVORA_CAPTURE_STATS=1 "$bin/kalvora" --listen \
    >/dev/null 2>"$work/$name.$path.err" &
  echo $!
}

printf '| piece | PulseAudio F | offset ms | lost frames | disk F | offset ms | lost frames |\n|---|---|---|---|---|---|---|\n'
declare -A sum fs  # sums over the music, the click track left out; this piece's F per path
sum[pulse]=0 sum[disk]=0 sum[gap]=0
for name in "${pieces[@]}"; do
  echo "$name ..." >&2
  pulse=$(listen pulse "$name" SDL_AUDIODRIVER=pulseaudio)
  # The monitor is captured before the piece starts: its sound begins inside the capture.
  deadline=$((SECONDS + 20))
  until [ -n "$(stats "$work/$name.pulse.err")" ]; do
    ((SECONDS < deadline)) || { cat "$work/$name.pulse.err" >&2; exit 1; }
    sleep 0.1
  done
  first=$(first_sound "$work/$name.raw")
  { head -c $((pad * 4)) /dev/zero; cat "$work/$name.raw"; } >"$work/$name.play.raw"
  paplay --raw --format=s16le --rate=44100 --channels=2 --device=speakers "$work/$name.play.raw" &
  player=$!
  # The tracker's beats depend on where in its analysis the music begins (a piece's F moves by
  # 0.2 with a few hundred ms of silence before it, by 0.12 with one 441-frame block more): the
  # disk driver gets exactly as much silence before the piece as the monitor's capture had, so
  # that both hear the same samples. That can be less than the second played before it: the
  # monitor's capture has heard 43659 of its 44100 frames in every run so far (the first block of
  # the sound that wakes the monitor reaches no capture, so none counts it as lost).
  until read -r _ _ from < <(stats "$work/$name.pulse.err") && ((from >= 0)); do sleep 0.05; done
  lead=$((from - first))
  ((lead >= 0)) || lead=0
  { head -c $((lead * 4)) /dev/zero; cat "$work/$name.raw"; } >"$work/$name.fed.raw"
  mkfifo "$work/$name.fifo"
  disk=$(listen disk "$name" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$work/$name.fifo" SDL_DISKAUDIODELAY=0)
  /usr/bin/python3 "$here/live_eval/pace_feed.py" "$work/$name.fed.raw" "$work/$name.fifo" "$work/$name.fed" &
  feeder=$!
  wait "$player"
  until [ -s "$work/$name.fed" ]; do sleep 0.2; done
  sleep 2  # the last beats, and a capture line after them
  kill -TERM "$pulse" "$disk" 2>/dev/null || true
  wait "$pulse" "$disk" 2>/dev/null || true
  kill "$feeder" 2>/dev/null || true
  wait "$feeder" 2>/dev/null || true
  row="| $name"
  for path in pulse disk; do
    piece_times "$work/$name.$path.log" "$work/$name.$path.err" "$first" >"$work/$name.$path.times"
    read -r f _ _ offset < <("$bin/score_beats_eval" "$work/$name.beats" "$work/$name.$path.times")
    read -r _ lost _ < <(stats "$work/$name.$path.err")
    [ "$name" = clicks ] || sum[$path]=$(echo "${sum[$path]} + $f" | bc -l)
    row="$row | $f | $offset | $lost"
    fs[$path]=$f
  done
  [ "$name" = clicks ] || sum[gap]=$(echo "${sum[gap]} + sqrt((${fs[pulse]} - ${fs[disk]})^2)" | bc -l)
  echo "$row |"
done
n=$((${#pieces[@]} - 1))
((n == 0)) || printf '| mean of the %d pieces | %.3f | | | %.3f | | |\n' "$n" "$(echo "${sum[pulse]} / $n" | bc -l)" \
  "$(echo "${sum[disk]} / $n" | bc -l)"
((n == 0)) || printf '| mean of \\|PulseAudio F − disk F\\| | %.3f | | | | | |\n' "$(echo "${sum[gap]} / $n" | bc -l)"
echo "load: $(sort -n "$work/load" | awk '{a[NR] = $1} END {print "median " a[int((NR + 1) / 2)] ", " a[1] " to " a[NR]}')" >&2
