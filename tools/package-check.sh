#!/usr/bin/env bash
# Builds the Debian package in a build folder of its own, with Debian's build flags and
# without the tests, checks it with lintian --pedantic, installs it with apt-get as a learner
# would, and checks the installed program: its files, its desktop entry, `keyrova --version`,
# and a first start under a private Xvfb in a fresh home. Removes the package afterwards
# (--keep keeps it).
#   tools/package-check.sh [build dir, default build-deb] [--keep]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-deb keep=
for arg in "$@"; do
  case $arg in
    --keep) keep=1 ;;
    *) build=$arg ;;
  esac
done
fail() { echo "FAIL: $*" >&2; exit 1; }
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# The program alone, hardened as Debian builds its packages: fortify, stack protector, relro
# and bindnow (hardening=+all), the preprocessor's flags with the compiler's.
if [ ! -f "$build/CMakeCache.txt" ]; then
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  CXXFLAGS="$CXXFLAGS $CPPFLAGS" CFLAGS="$CFLAGS $CPPFLAGS" LDFLAGS=$LDFLAGS \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEYROVA_BUILD_TESTS=OFF -DKEYROVA_BUILD_BENCH=OFF
fi
cmake --build "$build"
rm -f "$build"/keyrova_*.deb "$build"/keyrova-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB)
deb=$(ls "$(cd "$build" && pwd)"/keyrova_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Installed-Size Depends Recommends
echo "installed size: $(dpkg-deb --field "$deb" Installed-Size) KiB; debug symbols: $(ls "$build"/keyrova-dbgsym_*.ddeb)"

# What Debian's checker says, the overrides the package carries applied; nothing may remain.
# (Its status is 1 when it reports a tag, 2 when it could not check.)
status=0
lint=$(lintian --pedantic "$deb" 2> >(grep -v 'running with root privileges' >&2)) || status=$?
[ "$status" -le 1 ] || fail "lintian could not check the package"
[ -z "$lint" ] || { echo "$lint" >&2; fail "lintian --pedantic reports the above"; }
echo "lintian --pedantic: clean"

# The hardening reached the binaries, and they are stripped.
stage=$(mktemp -d /tmp/keyrova-package.XXXXXX)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
for elf in usr/bin/keyrova usr/lib/keyrova/libkeyrova_sound.so; do
  dynamic=$(readelf -d "$stage/$elf")
  [[ $dynamic == *BIND_NOW* || $dynamic == *"Flags: NOW"* ]] || fail "$elf is not linked with bindnow"
  readelf -lW "$stage/$elf" | grep -q GNU_RELRO || fail "$elf has no relro"
  [ -z "$(readelf -S "$stage/$elf" | grep -E '\.debug_(info|line)')" ] || fail "$elf keeps its debug information"
done
symbols=$(readelf --dyn-syms -W "$stage/usr/bin/keyrova")
[[ $symbols == *__stack_chk_fail* ]] || fail "usr/bin/keyrova is not built with the stack protector"
[[ $symbols == *_chk@* ]] || fail "usr/bin/keyrova calls no fortified function"
[[ $(readelf -d "$stage/usr/lib/keyrova/libkeyrova_sound.so") == *libc.so.6* ]] \
  || fail "the sound module does not name the C library"

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "$deb"
remove_package() { [ -n "$keep" ] || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -q keyrova > /dev/null; }
trap 'rm -rf "$stage"; remove_package' EXIT

id=io.github.keyrova.Keyrova
for file in /usr/bin/keyrova /usr/lib/keyrova/libkeyrova_sound.so /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/keyrova.svg /usr/share/icons/hicolor/48x48/apps/keyrova.png \
    /usr/share/keyrova/help/index.html /usr/share/keyrova/help/images/main_window.png \
    /usr/share/keyrova/SOUND/intol2.wav /usr/share/man/man1/keyrova.1.gz \
    /usr/share/doc/keyrova/copyright /usr/share/doc/keyrova/changelog.gz \
    /usr/share/Keyrova/KeyrovaV3/AppData/nomal.dat; do
  dpkg -S "$file" > /dev/null 2>&1 || fail "$file does not belong to the package"
  [ -e "$file" ] || fail "$file is missing"
done
[ ! -e /usr/bin/SOUND ] || fail "/usr/bin/SOUND stands in the bin folder"
grep -qx "Exec=/usr/bin/keyrova" /usr/share/applications/$id.desktop || fail "Exec= is not /usr/bin/keyrova"
grep -qx "Icon=keyrova" /usr/share/applications/$id.desktop || fail "Icon= is not the themed icon keyrova"
desktop-file-validate /usr/share/applications/$id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml > /dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=$(env -u DISPLAY LANG=C keyrova --version)
[ "$out" = "Keyrova version $version" ] || fail "keyrova --version printed '$out'"
echo "keyrova --version: $out"

# A first start of the installed program under a private X server, which picks a free
# display itself and names it once it accepts clients (-displayfd): the name dialog appears.
home=$(mktemp -d /tmp/keyrova-package.XXXXXX)
fifo=$home/displayfd
mkfifo "$fifo"
exec {displayfd}<> "$fifo"
Xvfb -displayfd "$displayfd" -noreset -screen 0 1280x1024x24 -nolisten tcp > "$home/xvfb.log" 2>&1 &
xvfb=$!
cleanup_start() { kill "${app:-}" "$xvfb" 2> /dev/null || true; rm -rf "$home"; }
trap 'cleanup_start; rm -rf "$stage"; remove_package' EXIT
display=
for _ in $(seq 60); do
  if read -r -t 1 -u "$displayfd" display; then break; fi
  kill -0 "$xvfb" 2> /dev/null || break
done
exec {displayfd}<&-
[ -n "$display" ] || { cat "$home/xvfb.log" >&2; fail "Xvfb did not start"; }
HOME=$home XDG_RUNTIME_DIR=$home DISPLAY=":$display" KEYROVA_KEYBOARD=jp keyrova > "$home/app.log" 2>&1 &
app=$!
started=
for _ in $(seq 100); do
  if DISPLAY=":$display" xdotool search --onlyvisible --name 'お名前の登録' > /dev/null 2>&1; then started=1; break; fi
  kill -0 "$app" 2> /dev/null || break
  sleep 0.2
done
[ -n "$started" ] || { cat "$home/app.log" >&2; fail "the installed program did not show its first window"; }
echo "package check: passed"
