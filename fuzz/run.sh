#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (10 minutes by default; CI
# gives each 60 s):
#   fuzz/run.sh [seconds per target]
# Exits non-zero when a target finds a crash, a hang (10 s), or an allocation beyond its limit;
# the input that did it is kept in build-fuzz/findings/. Inputs that reach new code are kept in
# build-fuzz/corpus/<target> (out of the source tree) and reused by the next run.
set -euo pipefail
seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVORA_FUZZ_BUILD:-$root/build-fuzz}
cd "$root"

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVORA_FUZZ=ON -DKALVORA_BENCH=OFF >/dev/null
targets=(beat_script_fuzz ogg_decode_fuzz audio_file_fuzz command_line_fuzz schedule_cache_fuzz song_opener_fuzz)
cmake --build "$build" -j2 --target "${targets[@]}"

# A beat script of 4 KiB holds fewer than 600 records, so any allocation near 64 MB is one the
# file cannot back (the same for a cache entry, and for a script beside the song opener's song).
# Ogg inputs may be 8 KiB, room for the chained seed's two sets of headers; so many bytes may
# honestly decode to 32 Mi stereo frames (128 MiB), which a growing vector may hold twice over
# while it moves. A song file is decoded a block at a time, but its libraries set aside what its
# header asks for (up to 1024 channels of a FLAC block).
declare -A limits=([beat_script_fuzz]=64 [ogg_decode_fuzz]=512 [audio_file_fuzz]=512 [command_line_fuzz]=64
  [schedule_cache_fuzz]=64 [song_opener_fuzz]=64)
declare -A lengths=([beat_script_fuzz]=4096 [ogg_decode_fuzz]=8192 [audio_file_fuzz]=8192 [command_line_fuzz]=512
  [schedule_cache_fuzz]=4096 [song_opener_fuzz]=4097)
# The seeds of each (more than one folder for some).
declare -A seeds=([beat_script_fuzz]=beat_script [ogg_decode_fuzz]=ogg [audio_file_fuzz]="audio ogg"
  [command_line_fuzz]=command_line [schedule_cache_fuzz]=beat_script [song_opener_fuzz]=song_opener)

# Leaks inside libvorbisfile that our code cannot free (see lsan.supp) would stop every run.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$build/findings"
failed=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  log=$build/$target.log
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  status=0
  seed_dirs=()
  for seed in ${seeds[$target]}; do seed_dirs+=("$root/fuzz/corpus/$seed"); done
  nice "$build/fuzz/$target" "$corpus" "${seed_dirs[@]}" \
    -max_total_time="$seconds" -timeout=10 -max_len="${lengths[$target]}" -rss_limit_mb=2048 \
    -malloc_limit_mb="${limits[$target]}" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" >"$log" 2>&1 || status=$?
  grep -E '^#[0-9]+[[:space:]]+(pulse|NEW|REDUCE|DONE)' "$log" | tail -1 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "$target: finding (exit status $status); log in $log:"
    grep -E 'ERROR|SUMMARY|fuzz:|Test unit written' "$log" | head -20 || true
    failed=1
  fi
done
exit "$failed"
