#!/usr/bin/env bash
# Takes the help screenshots afresh and checks that every picture a help page shows exists
# and was taken from a real window (not blank).
set -euo pipefail
build=$1 pages=$2 images=$3
bash "$pages/take_screenshots.sh" "$build" "$images" > /dev/null
missing=0
for picture in $(grep -oh 'src="images/[^"]*"' "$pages"/*.html | sed 's/src="images\///; s/"$//' | sort -u); do
  if [ ! -f "$images/$picture" ]; then
    echo "FAIL: $picture is shown by a page but was not taken" >&2; missing=1; continue
  fi
  colours=$(identify -format '%k' "$images/$picture")
  [ "$colours" -gt 8 ] || { echo "FAIL: $picture is blank ($colours colours)" >&2; missing=1; }
done
[ "$missing" -eq 0 ] && echo "help screenshots: passed"
exit "$missing"
