#!/usr/bin/env bash
# How far the picture lags the sound it belongs to, end to end, through a PulseAudio server of its
# own (one null output, "Speakers") and an X server of its own. kalvora plays a playlist of click
# songs with hand-made scripts, one beat per click, with KALVORA_SYNC_MARK=1 (the first frame of
# every beat all white); ffmpeg records a patch of the screen and the output's monitor in one
# process, both stamped with the wall clock, and sync/match_marks.py pairs each click with its
# white frame. Then the underruns: a steady tone played by kalvora and by ffplay in turn, the
# monitor recorded, gaps in the tone counted.
# With --cores LIST (as taskset takes it, e.g. 0,1) kalvora, ffplay and the load run on those
# cores only, a two-core machine modelled on a bigger one.
# With --driver disk the sound goes through SDL's disk driver into a FIFO instead, and
# sync/disk_clicks.py stamps each click as it is written: the same measurement with no sound
# server between (ffmpeg records only the screen), and the underruns counted in the files written.
# Usage: bash bench/sync_lag.sh <bin dir> [--load] [--cores LIST] [--songs N] [--seconds S] [--driver pulseaudio|disk]
set -euo pipefail
bin=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
load=0 songs=3 seconds=20 cores= driver=pulseaudio
while [ $# -gt 0 ]; do
  case "$1" in
    --load) load=1 ;;
    --cores) cores=$2; shift ;;
    --driver) driver=$2; shift ;;
    --songs) songs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

case "$driver" in pulseaudio | disk) ;; *) echo "--driver takes pulseaudio or disk" >&2; exit 2 ;; esac
echo "sound through: $driver"
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
  >"$work/pulse.log" 2>&1 &
pids+=($!)
display=:${SYNC_DISPLAY:-$((130 + RANDOM % 10))}
Xvfb "$display" -screen 0 640x640x24 -noreset >"$work/x.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
deadline=$((SECONDS + 20))
until pactl info >/dev/null 2>&1 && xdpyinfo >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || { cat "$work/pulse.log" "$work/x.log" >&2; echo "no sound server or X server" >&2; exit 1; }
  sleep 0.1
done

pinned=()
[ -z "$cores" ] || pinned=(taskset -c "$cores")
if [ "$load" = 1 ]; then
  for _ in 1 2; do "${pinned[@]}" sh -c 'while :; do :; done' & pids+=($!); done
  echo "load: two busy loops${cores:+ on cores $cores}"
fi

mkdir "$work/songs"
python3 "$here/sync/click_songs.py" "$work/songs" "$songs" "$seconds" >/dev/null
list=()
for k in $(seq 1 "$songs"); do list+=("song$k.wav"); done

# Screen and sound in one process: a patch in the middle of the screen grabbed every 4 ms (the
# pointer left out: Xvfb's cursor sits in the middle of the screen).
grab=(-thread_queue_size 4096 -f x11grab -draw_mouse 0 -framerate 250 -video_size 8x8 -i "$display+316,316")
if [ "$driver" = pulseaudio ]; then
  ffmpeg -v error -y "${grab[@]}" -thread_queue_size 4096 -f pulse -fragment_size 1024 -i speakers.monitor \
    -map 0:v -c:v rawvideo -pix_fmt gray -fps_mode passthrough -map 1:a -c:a pcm_s16le -copyts \
    "$work/recording.nut" </dev/null >"$work/ffmpeg.log" 2>&1 &
else
  ffmpeg -v error -y "${grab[@]}" -map 0:v -c:v rawvideo -pix_fmt gray -fps_mode passthrough -copyts \
    "$work/recording.nut" </dev/null >"$work/ffmpeg.log" 2>&1 &
fi
recorder=$!
pids+=($recorder)
until [ -s "$work/recording.nut" ]; do sleep 0.05; done
sleep 3  # both inputs running, and the sound's time stamps settled (see sync/match_marks.py)
matching=()
player_env=(SDL_AUDIODRIVER=pulseaudio)
if [ "$driver" = pulseaudio ]; then
  # A check of the recording: flashes and clicks made together by one process, before the songs.
  python3 "$here/sync/calibrate.py"
  sleep 1
  matching=(--calibrated)
else
  mkfifo "$work/output.fifo"
  python3 "$here/sync/disk_clicks.py" "$work/output.fifo" 44100 2 >"$work/clicks.txt" &
  reader=$!
  pids+=($reader)
  player_env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/output.fifo")
  matching=(--clicks "$work/clicks.txt")
fi

(cd "$work/songs" && exec env KALVORA_SYNC_MARK=1 "${player_env[@]}" KALVORA_AUDIO_LATENCY=1 \
  "${pinned[@]}" "$bin/kalvora" "${list[@]}" >"$work/kalvora.out" 2>"$work/kalvora.err") &
player=$!
pids+=($player)
# The songs, then a second for the last tail.
total=$(python3 -c "import wave,glob; print(sum(wave.open(f).getnframes()/44100 for f in glob.glob('$work/songs/*.wav')))")
sleep "$(python3 -c "print($total + 3)")"
kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
kill -INT "$recorder"
wait "$recorder" 2>/dev/null || true
[ "$driver" = pulseaudio ] || wait "$reader" 2>/dev/null || true  # the FIFO's end: its clicks are written
python3 "$here/sync/match_marks.py" "${matching[@]}" "$work/recording.nut"
[ -z "${SYNC_KEEP:-}" ] || cp "$work/recording.nut" "$SYNC_KEEP"
grep -i -e "frames that waited" -e "by the sound server" "$work/kalvora.err" | tail -4 || true

# Underruns: the same steady tone through kalvora and ffplay, each while the monitor is recorded.
sox -n -r 44100 -c 2 -b 16 "$work/tone.flac" synth "$seconds" sine 440 vol 0.5
count_gaps() {
  python3 - "$1" <<'PY'
import array, sys
s = array.array("h"); s.frombytes(open(sys.argv[1], "rb").read())
mono = s[::2]
loud = [i for i, v in enumerate(mono) if abs(v) > 2000]
if not loud: print("no tone"); sys.exit()
first, last = loud[0], loud[-1]
gaps, silent, run = 0, 0, 0
for v in mono[first:last]:
    if abs(v) < 50: run += 1
    else:
        if run >= 44: gaps += 1; silent += run   # 1 ms or more of silence inside the tone
        run = 0
secs = (last - first) / 44100
print(f"{gaps} gaps ({silent / 44.1:.0f} ms of silence) in {secs:.1f} s: {gaps / secs * 60:.1f} per minute")
PY
}
for player in kalvora ffplay; do
  if [ "$driver" = pulseaudio ]; then
    parec -d speakers.monitor --raw --format=s16le --rate=44100 --channels=2 >"$work/$player.raw" &
    rec=$!
    sound=(SDL_AUDIODRIVER=pulseaudio)
  else
    sound=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$player.raw")
  fi
  if [ "$player" = kalvora ]; then
    (cd "$work" && env "${sound[@]}" timeout $((${seconds%.*} + 4)) "${pinned[@]}" "$bin/kalvora" tone.flac >/dev/null 2>&1) || true
  else
    env "${sound[@]}" timeout $((${seconds%.*} + 4)) "${pinned[@]}" ffplay -v error -nodisp -autoexit "$work/tone.flac" >/dev/null 2>&1 || true
  fi
  if [ "$driver" = pulseaudio ]; then kill "$rec"; wait "$rec" 2>/dev/null || true; fi
  printf '%s: ' "$player"
  count_gaps "$work/$player.raw"
done
