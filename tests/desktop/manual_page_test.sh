#!/usr/bin/env bash
# The manual page keyrova(1) says what the program does: every option `keyrova --help` lists
# (in English and in Japanese) and every KEYROVA_ variable the program's sources read are in
# it, and it is installed, compressed, where man finds it for the prefix.
#   manual_page_test.sh <keyrova> <configured keyrova.1> <source dir> <build dir>
set -euo pipefail
program=$1 page=$2 sources=$3 build=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
# The page's text without roff's escapes and font changes.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* //' "$page")
grep -q '@' <<< "$text" && fail "the page has an unreplaced @VARIABLE@"
options=$(for lang in C ja_JP.UTF-8; do
  env -u DISPLAY LC_ALL="$lang" "$program" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,'
done | sort -u)
[ -n "$options" ] || fail "keyrova --help lists no option"
for option in $options; do
  grep -qE -- "(^|[ \"])$option([ \",]|$)" <<< "$text" || fail "the page does not describe $option"
done
# The variables the program reads, however it reads them.
variables=$(grep -rhoE '"KEYROVA_[A-Z_]+"' "$sources"/{app,platform,records,lesson,courses,members,guidance,romaji,keyboard} \
  --include='*.cpp' --include='*.h' | tr -d '"' | sort -u)
[ -n "$variables" ] || fail "no KEYROVA_ variable found in the sources"
for variable in $variables; do
  case $variable in KEYROVA_VERSION | KEYROVA_PROGRAM_VERSION) continue ;; esac
  grep -qw "$variable" <<< "$text" || fail "the page does not describe $variable"
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
  grep -q "^\.SH $section" "$page" || fail "no section $section"
done
prefix=$(mktemp -d /tmp/keyrova-man.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix/install.log"
installed=$prefix/share/man/man1/keyrova.1.gz
[ -f "$installed" ] || fail "keyrova.1.gz is not installed in share/man/man1"
cmp -s <(gzip -dc "$installed") "$page" || fail "the installed page is not the configured one"
echo "manual page: $(wc -w <<< "$options") options and $(wc -w <<< "$variables") variables described"
