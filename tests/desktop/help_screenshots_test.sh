#!/usr/bin/env bash
# Takes the help screenshots afresh and checks that the pictures the help keeps (and every
# install carries) still show what the program shows: every picture a page shows was taken
# from a real window (not blank) and matches the kept one.
set -euo pipefail
build=$1 pages=$2 images=$3
bash "$pages/take_screenshots.sh" "$build" "$images" > /dev/null
bash "$pages/compare_screenshots.sh" "$images" "$pages"
echo "help screenshots: passed"
