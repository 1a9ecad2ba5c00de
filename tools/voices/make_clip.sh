#!/bin/sh
# Makes one numbered sound clip from the clip table.
#
#   make_clip.sh ESPEAK_NG SOX TABLE CLIP OUTPUT
#
# Looks up row CLIP of TABLE (resources/sound/clips.tsv) and writes OUTPUT as a 16-bit mono
# 22050 Hz WAV file: a voice row is spoken by espeak-ng's Japanese voice, trimmed of
# leading and trailing silence and normalised; the click and miss rows are synthesised
# with sox. Every clip ends in 0.2 s of silence: the sound output of Qt on PulseAudio stops
# a clip's stream as soon as it has handed over the last bytes, dropping the 100 to 150 ms
# the server still holds, which took the end off every voice and all but 2 ms of the click.
# The output is written under a temporary name and renamed when complete, so an
# interrupted build never leaves a half-written clip behind. Same table, same tools: same
# bytes (sox runs repeatable, without dither).
set -eu

if [ $# -ne 5 ]; then
    echo "usage: make_clip.sh ESPEAK_NG SOX TABLE CLIP OUTPUT" >&2
    exit 2
fi
espeak=$1
sox=$2
table=$3
clip=$4
output=$5

case $clip in
'' | *[!0-9]*)
    echo "make_clip.sh: clip number expected, got '$clip'" >&2
    exit 2
    ;;
esac

# Only the shell's own expansions below this lookup: the build runs this script for
# hundreds of clips, and every extra process shows in the build time.
row=$(awk -F '\t' -v clip="$clip" '!/^#/ && $1 == clip { print $2 "\t" $3 "\t" $4; exit }' "$table")
if [ -z "$row" ]; then
    echo "make_clip.sh: clip $clip is not in $table" >&2
    exit 1
fi
tab=$(printf '\t')
kind=${row%%"$tab"*}
rest=${row#*"$tab"}
says=${rest%%"$tab"*}
reading=${rest#*"$tab"}
[ -n "$reading" ] || reading=$says

# Work files sit beside the output and are removed however the script ends.
spoken="$output.$$.spoken.wav"
finished="$output.$$.part.wav"
trap 'rm -f "$spoken" "$finished"' EXIT
[ -d "${output%/*}" ] || mkdir -p "${output%/*}"
format="-R -D"

case $kind in
voice)
    # The text goes in on standard input as UTF-8; it is never seen by a shell.
    printf '%s' "$reading" | "$espeak" -v ja -b 1 -s 150 -w "$spoken"
    # Trim silence at both ends (the reverse trick trims the tail), keep a few
    # milliseconds of air before and the silence every clip ends in after it, and bring
    # every clip to the same peak level.
    "$sox" $format "$spoken" -b 16 -c 1 -r 22050 "$finished" \
        silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse \
        pad 0.01 0.2 norm -1
    ;;
click)
    # A crisp tick: a short high tone with a fast decay.
    "$sox" $format -n -b 16 -c 1 -r 22050 "$finished" \
        synth 0.025 sine 2400 fade p 0.001 0.025 0.022 norm -3 pad 0 0.2
    ;;
miss)
    # A low short buzz.
    "$sox" $format -n -b 16 -c 1 -r 22050 "$finished" \
        synth 0.18 square 110 vol 0.5 lowpass 1800 fade h 0.005 0.18 0.04 norm -4 pad 0 0.2
    ;;
*)
    echo "make_clip.sh: clip $clip has unknown kind '$kind'" >&2
    exit 1
    ;;
esac

# A voice that came out as (almost) nothing is a table or tool fault, not a clip.
samples=$("$sox" --i -s "$finished")
if [ "$samples" -lt 200 ]; then
    echo "make_clip.sh: clip $clip ('$says') came out empty" >&2
    exit 1
fi

mv -f "$finished" "$output"
