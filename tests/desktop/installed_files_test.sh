#!/usr/bin/env bash
# Installs the build under a fresh prefix and checks what the desktop reads: the entry names
# the installed program and the themed icon, the icons have their sizes, and the validators
# accept the entry and the AppStream metainfo; the help is installed once with its pictures,
# and nothing but the program stands in the bin folder.
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/keyrova-prefix.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log" >&2; fail "install"; }
rm -f "$prefix.log"
id=io.github.keyrova.Keyrova
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"

exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon_line=$(sed -n 's/^Icon=//p' "$entry")
[ "$exec_line" = "$prefix/bin/keyrova" ] || fail "Exec=$exec_line does not follow the prefix $prefix"
[ -x "$exec_line" ] || fail "Exec= names no installed program"
# The icon by its name, so that the desktop picks the size it draws from the theme.
[ "$icon_line" = keyrova ] || fail "Icon=$icon_line (the icon theme's name keyrova is meant)"
[ -f "$prefix/share/icons/hicolor/scalable/apps/keyrova.svg" ] || fail "no scalable icon"
grep -q '^StartupWMClass=Keyrova$' "$entry" || fail "StartupWMClass"
grep -q '^Name\[ja\]=' "$entry" && grep -q '^Keywords\[ja\]=' "$entry" || fail "no Japanese name or keywords"

# Sound lives in a module beside the program, loaded once the main window is painted: the
# program itself loads no sound library, the module does (the sound server's client), and
# nothing loads Qt Multimedia.
module=$prefix/lib/keyrova/libkeyrova_sound.so
[ -f "$module" ] || fail "no sound module at lib/keyrova"
# (ldd's output is read whole: grep -q would stop reading early and fail the pipe.)
program_libraries=$(ldd "$prefix/bin/keyrova")
module_libraries=$(ldd "$module")
[[ $program_libraries == *libpulse* || $program_libraries == *libasound* ]] \
  && fail "the program links a sound library at start"
[[ $program_libraries$module_libraries == *Multimedia* ]] && fail "Qt Multimedia is loaded"
[[ $module_libraries == *libpulse.so* ]] || fail "the sound module does not use the sound server's client"
[[ $(readelf -d "$module") == *"[libc.so.6]"* ]] || fail "the sound module does not name the C library"

for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/keyrova.png
  [ -f "$png" ] || fail "no $size px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "the $size px icon has the wrong size"
done
# The picture is drawn, not empty: the 48 px icon has many colours.
[ "$(identify -format '%k' "$prefix/share/icons/hicolor/48x48/apps/keyrova.png")" -gt 20 ] \
  || fail "the 48 px icon looks empty"

desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")\"" "$metainfo" \
  || fail "the metainfo does not name the project version"
# The help once, each page with the pictures it shows.
help=$prefix/share/keyrova/help
[ -f "$help/index.html" ] || fail "the help is not installed in share/keyrova/help"
[ -z "$(find "$help" -mindepth 1 -type d ! -name images)" ] || fail "the help is installed more than once"
for picture in $(grep -oh 'src="images/[^"]*"' "$help"/*.html | sed 's/src="//; s/"$//' | sort -u); do
  [ -s "$help/$picture" ] || fail "the help shows $picture, which is not installed"
done
# The guidance voices live with the program's data; the bin folder holds the program only.
[ -f "$prefix/share/keyrova/SOUND/intol2.wav" ] || fail "no guidance voices in share/keyrova/SOUND"
[ "$(ls -A "$prefix/bin")" = keyrova ] || fail "the bin folder holds more than the program: $(ls -A "$prefix/bin")"
[ -f "$prefix/share/man/man1/keyrova.1.gz" ] || fail "no manual page"
# The copyright file is machine-readable and says what the metainfo says of the licence.
copyright=$prefix/share/doc/keyrova/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"
licence=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$metainfo")
grep -qx "License: $licence" "$copyright" || fail "the copyright file does not name the metainfo's licence $licence"
[ -f "$prefix/share/doc/keyrova/changelog.gz" ] || fail "no changelog"
# A package build stages the install for /usr under DESTDIR: the entry names /usr, and
# every file lands under DESTDIR/usr.
stage=$prefix/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr > "$prefix/stage.log" 2>&1 \
  || { cat "$prefix/stage.log" >&2; fail "staged install"; }
grep -qx "Exec=/usr/bin/keyrova" "$stage/usr/share/applications/$id.desktop" || fail "staged Exec="
[ -f "$stage/usr/share/Keyrova/KeyrovaV3/AppData/Keyrova.dat" ] || fail "no staged initial data"
[ -f "$stage/usr/lib/keyrova/libkeyrova_sound.so" ] || fail "no staged sound module"
[ "$(ls -A "$stage")" = usr ] || fail "a staged install wrote outside DESTDIR/usr: $(ls -A "$stage")"
echo "installed desktop files: passed"
