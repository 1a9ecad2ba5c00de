#!/usr/bin/env bash
# Installs, on top of tools/install-deps.sh (which it runs first), the Debian 12 packages of
# the tests, the benchmarks, the format check and the package check: GoogleTest and Google
# Benchmark, the private X servers and the tools that drive and photograph them, a window
# manager, clang-format, the validators of the desktop files and of the package, and the
# desktop services the tests in tests/desktop start privately (input methods, a D-Bus
# session, PulseAudio, PipeWire, weston).
# These are for a developer's or CI's machine, not a learner's desktop: a second sound server
# or input-method framework changes what the desktop starts at login.
# --list prints the packages it adds (one per line).
set -euo pipefail
packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick shfmt
  openbox # the end-to-end tests also run under a window manager
  desktop-file-utils appstream
  lintian # tools/package-check.sh
  mecab-ipadic-utf8 # the reading tests with the real analyser (they skip without it)
  clang-format git # tools/format-check.sh (clang-format 14 in Debian 12)
)
# For the desktop tests only (tests/desktop): Japanese input methods (Mozc under IBus and
# Fcitx 5 with its Qt 6 plugin; the IBus plugin of Qt comes with libqt6gui6), a private D-Bus
# session, a PulseAudio server with its recorder, PipeWire with its PulseAudio service and
# WirePlumber, and the weston compositor with Qt's Wayland platform plugin. Installed without
# recommends; the tests that need them skip when they could not be installed.
desktop_packages=(
  ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6 mozc-server
  dbus-daemon dbus-bin pulseaudio pulseaudio-utils
  pipewire pipewire-bin pipewire-pulse wireplumber
  weston qt6-wayland
  # libcanberra, which the sound benchmark compares with the program's own sound path
  libcanberra-dev libcanberra-pulse
)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}" "${desktop_packages[@]}"
  exit 0
fi
"$(dirname "$0")/install-deps.sh"
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || echo "$p"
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
    || echo "install-test-deps.sh: the desktop test packages could not be installed; those tests skip" >&2
fi
