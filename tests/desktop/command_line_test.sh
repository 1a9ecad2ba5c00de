#!/usr/bin/env bash
# --help, --version and unknown options, run without any display: each case gives the
# environment, the arguments, the exit status and a text the output must hold.
set -uo pipefail
program=$1 version=$2
failures=0

check() { # <locale settings> <args> <status> <stdout|stderr> <expected text>
  local out err status
  out=$(mktemp) err=$(mktemp)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANG -u LC_ALL -u LC_MESSAGES \
    $1 "$program" $2 > "$out" 2> "$err"
  status=$?
  local stream=$out
  [ "$4" = stderr ] && stream=$err
  if [ "$status" -ne "$3" ] || ! grep -qF -- "$5" "$stream"; then
    echo "FAIL: [$1] keyrova $2: status $status (expected $3), $4 lacks '$5'" >&2
    echo "  stdout: $(cat "$out")" >&2
    echo "  stderr: $(cat "$err")" >&2
    failures=$((failures + 1))
  fi
  if [ "$3" -eq 0 ] && [ -s "$err" ]; then
    echo "FAIL: [$1] keyrova $2 wrote to stderr: $(cat "$err")" >&2
    failures=$((failures + 1))
  fi
  rm -f "$out" "$err"
}

check "LANG=C"                          "--version"   0 stdout "Keyrova version $version"
check "LANG=en_US.UTF-8"                "-v"          0 stdout "Keyrova version $version"
check "LANG=ja_JP.UTF-8"                "--version"   0 stdout "Keyrova バージョン $version"
check "LANG=C"                          "--help"      0 stdout "Usage: keyrova"
check "LANG=C"                          "-h"          0 stdout "--version"
check "LANG=ja_JP.UTF-8"                "--help"      0 stdout "使い方: keyrova"
check "LANG=C LC_MESSAGES=ja_JP.UTF-8"  "--help"      0 stdout "使い方"
check "LANG=ja_JP.UTF-8 LC_ALL=C"       "--help"      0 stdout "Usage:"
check "LANG=ja_JP.UTF-8 LC_ALL="        "--help"      0 stdout "使い方"
check "LANG=C"                          "--colour"    2 stderr "unknown option: --colour"
check "LANG=ja_JP.UTF-8"                "extra"       2 stderr "不明なオプションです: extra"
check "LANG=C"                          "-platform offscreen --bogus" 2 stderr "--bogus"

[ "$failures" -eq 0 ] && echo "command line: all cases passed"
exit $((failures > 0))
