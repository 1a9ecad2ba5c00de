#!/usr/bin/env bash
# Fails when a C/C++ source of the checkout differs from what clang-format makes of it with the
# repository's .clang-format, and lists each such file. The formatting is clang-format 14's
# (Debian 12's; tools/install-test-deps.sh installs it): another version formats some
# constructs differently, so the check refuses to run with one.
# The sources are the files git tracks; outside a git work tree, every C/C++ file of the
# checkout but those of build folders. --fix formats the files in place instead of listing them.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=false
[ "${1:-}" = --fix ] && fix=true
version=$(clang-format --version)
case $version in
  *" version 14."*) ;;
  *)
    echo "format-check.sh: needs clang-format 14 (Debian 12's; tools/install-test-deps.sh installs it), found: $version" >&2
    exit 2
    ;;
esac
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
else
  # every C/C++ file below the checkout, build folders (those holding a CMakeCache.txt) left out
  mapfile -d '' files < <(find . -name .git -prune -o -type d -exec test -e '{}/CMakeCache.txt' ';' \
    -prune -o -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) \
    -printf '%P\0')
fi
differing=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue # tracked but deleted in the work tree
  if "$fix"; then
    clang-format -i --style=file "$file"
  elif ! clang-format --style=file "$file" | cmp -s - "$file"; then
    differing+=("$file")
  fi
done
"$fix" && exit 0
if [ ${#differing[@]} -gt 0 ]; then
  echo "format-check.sh: ${#differing[@]} of ${#files[@]} C/C++ files differ from .clang-format (tools/format-check.sh --fix formats them):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "format-check.sh: all ${#files[@]} C/C++ files match .clang-format"
