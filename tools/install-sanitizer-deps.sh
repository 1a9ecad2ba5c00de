#!/usr/bin/env bash
# Installs the Debian 12 packages of the sanitizer and fuzz builds (clang with its sanitizer
# and libFuzzer runtimes), on top of tools/install-test-deps.sh.
set -euo pipefail
# --list prints the packages instead (one per line).
packages=(clang libclang-rt-dev)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
