#!/bin/sh
# Makes one guidance voice file from the guidance voice table.
#
#   make_voice.sh ESPEAK_NG SOX TABLE FILE OUTPUT
#
# Looks up the row of FILE (a name such as "intol2.wav") in TABLE
# (resources/sound/guidance_voices.tsv) and speaks its reading with espeak-ng's Japanese
# voice into OUTPUT: 16-bit mono 22050 Hz, trimmed of silence at both ends and normalised,
# like the key clips, a little slower for whole sentences. Written under a temporary name
# and renamed when complete, so an interrupted build never leaves a half-written file.
set -eu

if [ $# -ne 5 ]; then
    echo "usage: make_voice.sh ESPEAK_NG SOX TABLE FILE OUTPUT" >&2
    exit 2
fi
espeak=$1
sox=$2
table=$3
name=$4
output=$5

reading=$(awk -F '\t' -v name="$name" '!/^#/ && $1 == name { print $3; exit }' "$table")
if [ -z "$reading" ]; then
    echo "make_voice.sh: $name is not in $table" >&2
    exit 1
fi

spoken="$output.$$.spoken.wav"
finished="$output.$$.part.wav"
trap 'rm -f "$spoken" "$finished"' EXIT
[ -d "${output%/*}" ] || mkdir -p "${output%/*}"

# The text goes in on standard input as UTF-8; it is never seen by a shell.
printf '%s' "$reading" | "$espeak" -v ja -b 1 -s 165 -g 3 -w "$spoken"
"$sox" -R -D "$spoken" -b 16 -c 1 -r 22050 "$finished" \
    silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse \
    pad 0.05 0.05 norm -1

samples=$("$sox" --i -s "$finished")
if [ "$samples" -lt 2000 ]; then
    echo "make_voice.sh: $name came out empty" >&2
    exit 1
fi
mv -f "$finished" "$output"
