#!/usr/bin/env bash
# Compares screenshots taken afresh with the ones the help keeps in its images/ folder:
#   resources/help/compare_screenshots.sh [--update] <taken folder> <help source folder>
# Every picture a page shows must have been taken and be kept. A kept picture matches when it
# has the same size and at most 2% of its pixels differ by more than 10% of the colour range:
# what changes from run to run (the figures of a typed course, today's date on the chart, the
# drill's random question) stays below that; a window laid out anew, a new menu item or
# another picture does not. --update copies each taken picture that does not match (or is
# new) into images/, stripped of the time stamps PNG files carry, and removes kept pictures
# that no page shows.
set -euo pipefail
update=
if [ "${1:-}" = --update ]; then update=1; shift; fi
taken=$1 pages=$2
kept=$pages/images
mkdir -p "$kept"
failed=0
shown=$(grep -oh 'src="images/[^"]*"' "$pages"/*.html | sed 's/src="images\///; s/"$//' | sort -u)
for picture in $shown; do
  if [ ! -f "$taken/$picture" ]; then
    echo "FAIL: $picture is shown by a page but was not taken" >&2; failed=1; continue
  fi
  colours=$(identify -format '%k' "$taken/$picture")
  [ "$colours" -gt 8 ] || { echo "FAIL: $picture is blank ($colours colours)" >&2; failed=1; continue; }
  differ=
  if [ ! -f "$kept/$picture" ]; then
    differ="not kept yet"
  elif [ "$(identify -format '%wx%h' "$taken/$picture")" != "$(identify -format '%wx%h' "$kept/$picture")" ]; then
    differ="$(identify -format '%wx%h' "$taken/$picture") instead of $(identify -format '%wx%h' "$kept/$picture")"
  else
    pixels=$(compare -metric AE -fuzz 10% "$taken/$picture" "$kept/$picture" null: 2>&1 || true)
    total=$(identify -format '%[fx:w*h]' "$kept/$picture")
    pixels=${pixels%% *}
    if ! awk -v d="$pixels" -v t="$total" 'BEGIN { exit !(d + 0 <= 0.02 * t) }'; then
      differ="$pixels of $total pixels differ"
    fi
    echo "$picture: ${pixels} of $total pixels differ"
  fi
  [ -z "$differ" ] && continue
  if [ -n "$update" ]; then
    convert "$taken/$picture" -strip -define png:compression-level=9 -define png:compression-filter=5 \
      "$kept/$picture"
    echo "updated $picture ($differ)"
  else
    echo "FAIL: $picture no longer shows what the program shows ($differ):" \
      "cmake --build <build> --target help_screenshots takes it afresh" >&2
    failed=1
  fi
done
for picture in "$kept"/*.png; do
  [ -e "$picture" ] || continue
  name=$(basename "$picture")
  grep -qxF "$name" <<< "$shown" && continue
  if [ -n "$update" ]; then
    rm -f "$picture" && echo "removed $name, which no page shows"
  else
    echo "FAIL: images/$name is kept but no page shows it" >&2; failed=1
  fi
done
exit "$failed"
