#!/bin/sh
# Prints, for every voice row of the clip table, the clip number, what it should say and
# the phonemes espeak-ng will speak, for checking readings by eye:
#
#   tools/voices/show_phonemes.sh [resources/sound/clips.tsv]
#
# Phonemes with "(en)" or a lone "?" mean espeak-ng fell back to English or gave up; a
# kana combination that comes out as a plain syllable (くぁ as k'a) needs a [[phoneme]]
# reading in the table.
set -eu
table=${1:-$(dirname "$0")/../../resources/sound/clips.tsv}
awk -F '\t' '!/^#/ && $2 == "voice" { print $1 "\t" $3 "\t" ($4 != "" ? $4 : $3) }' "$table" |
    while IFS= read -r line; do
        clip=${line%%"	"*}
        rest=${line#*"	"}
        says=${rest%%"	"*}
        reading=${rest#*"	"}
        phonemes=$(printf '%s' "$reading" | espeak-ng -v ja -b 1 -q -x | tr '\n' ' ')
        printf '%s\t%s\t%s\n' "$clip" "$says" "$phonemes"
    done
