#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get as a learner would, and checks the
# installed program: its files, its desktop entry, `keyrova --version`, and a first start
# under a private Xvfb in a fresh home. Removes the package afterwards (--keep keeps it).
#   tools/package-check.sh [build dir] [--keep]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build keep=
for arg in "$@"; do
  case $arg in
    --keep) keep=1 ;;
    *) build=$arg ;;
  esac
done
fail() { echo "FAIL: $*" >&2; exit 1; }
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# A complete build (the help screenshots run the installed program), then the package.
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build"
cmake --build "$build" --target help_screenshots
rm -f "$build"/keyrova_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$(cd "$build" && pwd)"/keyrova_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "$deb"
[ -n "$keep" ] || trap 'DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -q keyrova > /dev/null' EXIT

id=io.github.keyrova.Keyrova
for file in /usr/bin/keyrova /usr/lib/keyrova/libkeyrova_sound_qt.so /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/48x48/apps/$id.png \
    /usr/share/keyrova/help/KeyrovaH/index.html /usr/share/keyrova/help/KeyrovaH/images/main_window.png \
    /usr/share/Keyrova/KeyrovaV3/AppData/nomal.dat; do
  dpkg -S "$file" > /dev/null 2>&1 || fail "$file does not belong to the package"
  [ -e "$file" ] || fail "$file is missing"
done
grep -qx "Exec=/usr/bin/keyrova" /usr/share/applications/$id.desktop || fail "Exec= is not /usr/bin/keyrova"
desktop-file-validate /usr/share/applications/$id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml > /dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=$(env -u DISPLAY LANG=C keyrova --version)
[ "$out" = "Keyrova version $version" ] || fail "keyrova --version printed '$out'"
echo "keyrova --version: $out"

# A first start of the installed program: the name dialog must appear.
home=$(mktemp -d /tmp/keyrova-package.XXXXXX)
n=$(for d in $(seq 150 199); do [ -e /tmp/.X11-unix/X$d ] || { echo $d; break; }; done)
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
cleanup_start() { kill "${app:-}" "$xvfb" 2> /dev/null || true; rm -rf "$home"; }
trap 'cleanup_start; [ -n "$keep" ] || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -q keyrova > /dev/null' EXIT
for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
HOME=$home XDG_RUNTIME_DIR=$home DISPLAY=":$n" KEYROVA_KEYBOARD=jp keyrova > "$home/app.log" 2>&1 &
app=$!
started=
for _ in $(seq 100); do
  if DISPLAY=":$n" xdotool search --onlyvisible --name 'お名前の登録' > /dev/null 2>&1; then started=1; break; fi
  kill -0 "$app" 2> /dev/null || break
  sleep 0.2
done
[ -n "$started" ] || { cat "$home/app.log" >&2; fail "the installed program did not show its first window"; }
echo "package check: passed"
