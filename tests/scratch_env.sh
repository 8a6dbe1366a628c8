#!/usr/bin/env bash
# Runs one test command with a home, XDG folders and a temporary folder of its own, removed
# afterwards: tests never write into the user's home (GTK's recently used files, settings,
# caches) and never meet another test's files, also when CTest runs them side by side.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kalvora-test-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state" \
  "$scratch/runtime" "$scratch/tmp"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" \
  TMPDIR="$scratch/tmp"
unset TEST_TMPDIR
# Under the sanitizers, leaks inside system libraries are not ours (the list says which).
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/e2e/window_system_leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$@"
