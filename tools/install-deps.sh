#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running Keyrova need: the compiler and
# build tools, Qt 6, the fonts the windows are drawn in, and espeak-ng and sox, which speak
# the voices at build time. No sound server, input method or other daemon is installed: the
# learner's desktop keeps the ones it has. tools/install-test-deps.sh adds what the tests need.
# --list prints the packages instead (one per line), for the check that every program the
# project's scripts call comes from one of them.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev
  qt6-qpa-plugins # Qt's X11 and Wayland platform plugins (only recommended by libqt6gui6)
  # Sound (the module lib/keyrova/libkeyrova_sound.so): libpulse (it talks to PulseAudio and
  # to PipeWire's pipewire-pulse), ALSA where no sound server runs, libsndfile to read the
  # clips. Their run-time libraries come with them.
  libpulse-dev libasound2-dev libsndfile1-dev
  liblz4-dev # the built-in pictures are packed with LZ4 (its run-time library comes with it)
  fonts-ipafont-gothic espeak-ng sox
  xdg-utils # opens the help pages and the text editor
  # The kanji-reading rule of the practice files: MeCab's header to build, its library and a
  # UTF-8 dictionary at run time (opened only when the rule is used; without them the rule
  # is offered greyed).
  libmecab-dev libmecab2 mecab-ipadic-utf8
)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
