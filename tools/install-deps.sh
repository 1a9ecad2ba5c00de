#!/usr/bin/env bash
# Installs the Debian 12 packages Keyrova needs to build, run and test.
# --list prints the packages instead (one per line), for the check that every program the
# project's scripts call comes from one of them.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev libxtst-dev libxdamage-dev
  # Sound (the module lib/keyrova/libkeyrova_sound.so): libpulse with its GLib main loop,
  # ALSA where no sound server runs, libsndfile to read the clips. Run time: libpulse0,
  # libpulse-mainloop-glib0, libasound2, libsndfile1 (what these -dev packages bring).
  libpulse-dev libasound2-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic espeak-ng sox
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick shfmt
  openbox # the end-to-end tests also run under a window manager
  desktop-file-utils appstream
)
# For the desktop tests only (tests/desktop): Japanese input methods (Mozc under IBus and
# Fcitx 5 with its Qt 6 plugin; the IBus plugin of Qt comes with libqt6gui6), a private D-Bus
# session, a PulseAudio server with its recorder, and the weston compositor with Qt's Wayland
# platform plugin. Installed without recommends.
desktop_packages=(
  ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6 mozc-server
  dbus-daemon dbus-bin pulseaudio pulseaudio-utils weston qt6-wayland
  # The benchmarks' private sound servers beside PulseAudio, and libcanberra to compare with
  # (tests and benchmarks only).
  pipewire pipewire-bin pipewire-pulse wireplumber libcanberra-dev libcanberra-pulse
)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}" "${desktop_packages[@]}"
  exit 0
fi
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_desktop < <(missing_of "${desktop_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_desktop[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
if [ ${#missing_desktop[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing_desktop[@]}" > /dev/null \
    || echo "install-deps.sh: the desktop test packages could not be installed; those tests skip" >&2
fi
