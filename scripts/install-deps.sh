#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libvorbis-dev libsndfile1-dev libgtk-3-dev libx11-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libpng-dev zlib1g-dev
  console-setup-linux
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  xvfb xauth xdotool x11-utils imagemagick vorbis-tools sox desktop-file-utils time
  appstream lintian libglib2.0-bin man-db
  openbox dpkg-dev file
  pulseaudio pulseaudio-utils libpulse-dev
  clang libclang-rt-14-dev
  libqm-dsp-dev libsndfile1-dev libssl-dev
  libtag1-dev libmpg123-dev
  dbus-daemon playerctl
)
run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# Another package manager at work (an unattended upgrade, a software centre) holds apt's locks
# for a while: wait for it, up to ten minutes, rather than fail at once.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
run apt-get "${wait_for_lock[@]}" update
run env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y --no-install-recommends "${packages[@]}"
