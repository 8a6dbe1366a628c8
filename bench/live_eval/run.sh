#!/usr/bin/env bash
# Live beat tracking on the beat evaluation set, beside aubio's real-time tracker, in one run.
#
#     run.sh SET_DIR [BIN_DIR] [JOBS]
#
# SET_DIR is what bench/beat_eval/make_set.sh made (PIECE.ogg and PIECE.beats); BIN_DIR holds
# kalvora and score_beats_eval (default: build/bin of this tree); JOBS pieces play at once
# (default 6). Every piece is decoded once to raw signed 16-bit stereo at 44100 Hz and played into
# `kalvora --listen` through SDL's disk capture driver at a sound card's pace (pace_feed.py;
# FEED=file: the driver reads the file at its own pace), each program in its own window on one
# private X server; the beats it shows are read back from KALVORA_LIVE_LOG.
# aubio's tracker reads the same samples (as WAV). Prints a Markdown table per piece and the means
# on stdout; progress and the machine's load go to stderr. Set KEEP=DIR to keep the logs there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
set_dir=$(cd "$1" && pwd)
bin=$(cd "${2:-$here/../../build/bin}" && pwd)
jobs=${3:-6}

# One X server for every window of the run, on a display picked at random so that two runs (or
# the tests of another build) do not meet; -noreset keeps it up between programs.
if [ -z "${KALVORA_LIVE_EVAL_IN_XVFB:-}" ]; then
  exec env KALVORA_LIVE_EVAL_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) \
    -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$set_dir" "$bin" "$jobs"
fi

for tool in sox soxi aubio /usr/bin/python3 "$bin/kalvora" "$bin/score_beats_eval" "$bin/live_pace_eval"; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (aubio: package aubio-tools)" >&2; exit 1; }
done
work=${KEEP:-$(mktemp -d -t kalvora-live-eval.XXXXXX)}
mkdir -p "$work"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# aubio's tempo tracker flags a beat in the hop where it is due and prints it there, so `aubio
# beat` lists beats as a live display would show them. `aubio onset` backdates each onset by the
# delay its detector reports; a display flashing on onsets could show one only that much later,
# so the onset column puts the delay back. aubio's command line runs on its Python module.
onset_delay=$(/usr/bin/python3 -c 'import aubio; print(aubio.onset("default", 512, 256, 44100).get_delay_s())')

pieces=()
for beats in "$set_dir"/*.beats; do pieces+=("$(basename "$beats" .beats)"); done
((${#pieces[@]})) || { echo "run.sh: no pieces in $set_dir" >&2; exit 1; }

echo "decoding ${#pieces[@]} pieces and running aubio ..." >&2
for name in "${pieces[@]}"; do
  sox "$set_dir/$name.ogg" -b 16 -e signed-integer -c 2 -r 44100 "$work/$name.wav"
  sox "$work/$name.wav" -t raw -L "$work/$name.raw"
  aubio beat "$work/$name.wav" >"$work/$name.aubio" 2>/dev/null
  aubio onset "$work/$name.wav" 2>/dev/null | awk -v d="$onset_delay" '{printf "%.6f\n", $1 + d}' >"$work/$name.onset"
done

# The load while the windows run, every 10 s, for the report.
(while :; do cut -d' ' -f1 /proc/loadavg; sleep 10; done) >"$work/load" &
load_sampler=$!

# One piece: kalvora listens through SDL's disk driver to a FIFO that pace_feed.py fills at a
# sound card's pace (see there why not the plain file), and gets SIGTERM (a close request, as
# from a window manager) one second after the piece has been fed. A piece not fed within its
# length and 30 s more (the program never opened the FIFO) is ended all the same.
# FEED=file lets the driver read the raw file itself, at its own pace: its progress, polled
# through /proc, tells when it has read all (it closes the file then) and how fast it went.
live_piece() {  # NAME
  local name=$1 seconds pid feeder= status=0 input delay deadline
  echo "no run" >"$work/$name.status"
  seconds=$(soxi -D "$work/$name.wav")
  rm -f "$work/$name.fifo" "$work/$name.fed"
  if [ "${FEED:-fifo}" = file ]; then
    input="$work/$name.raw"
    delay=10  # what SDL takes by itself for kalvora's 441-frame buffer
  else
    input="$work/$name.fifo"
    delay=0
    mkfifo "$input"
  fi
  # Its own home and folders: the run leaves nothing in the user's settings or cache.
  mkdir -p "$work/home/$name"
  HOME="$work/home/$name" XDG_CONFIG_HOME="$work/home/$name/config" XDG_CACHE_HOME="$work/home/$name/cache" \
    XDG_DATA_HOME="$work/home/$name/data" XDG_STATE_HOME="$work/home/$name/state" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$input" SDL_DISKAUDIODELAY="$delay" \
    KALVORA_LIVE_LOG="$work/$name.log" "$bin/kalvora" --listen >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  deadline=$((SECONDS + ${seconds%.*} + 30))
  if [ "${FEED:-fifo}" = file ]; then
    file_progress "$pid" "$input" "$deadline" "$seconds" >"$work/$name.fed"
  else
    /usr/bin/python3 "$here/pace_feed.py" "$work/$name.raw" "$input" "$work/$name.fed" &
    feeder=$!
    until [ -s "$work/$name.fed" ] || ((SECONDS >= deadline)) || ! kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  fi
  sleep 1
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "$name: kalvora did not end within 10 s of SIGTERM" >&2
  fi
  wait "$pid" || status=$?
  # The feeder ends when the reader has gone; one still waiting for it to open the FIFO is ended.
  if [ -n "$feeder" ]; then
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
  fi
  echo "$status" >"$work/$name.status"
}

# file_progress PID FILE DEADLINE SECONDS: waits until the driver has read FILE (it closes it after
# the last short read) and prints "AUDIO_SECONDS WALL_SECONDS" from its first read; nothing when
# the deadline came first.
file_progress() {
  local pid=$1 file=$2 deadline=$3 seconds=$4 fd position=0 open first_ns=0
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
    open=0
    for fd in /proc/$pid/fd/*; do
      if [ "$(readlink "$fd" 2>/dev/null)" = "$file" ]; then
        open=1
        position=$(awk '/^pos:/ {print $2}' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null || echo "$position")
      fi
    done
    if ((first_ns == 0 && position > 0)); then first_ns=$(date +%s%N); fi
    if ((first_ns > 0 && !open)); then
      echo "$seconds $(echo "($(date +%s%N) - $first_ns) / 10^9" | bc -l)"
      return
    fi
    sleep 0.1
  done
}

echo "playing ${#pieces[@]} pieces into kalvora --listen, $jobs at a time ..." >&2
started=$SECONDS
pids=()
for name in "${pieces[@]}"; do
  # wait -n returns when any job ends; the load sampler never does, so that is a piece.
  if ((${#pids[@]} >= jobs)); then wait -n || true; fi
  live_piece "$name" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
kill "$load_sampler" 2>/dev/null || true
echo "windows ran for $((SECONDS - started)) s" >&2

"$here/score.sh" "$work" "$set_dir" "$bin"
