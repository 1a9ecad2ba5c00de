#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: a romaji course with a miss, then the
# alphabet set and "Speed Up(&S)" -> "ABC(&J)" typed with a miss. The alphabet course draws
# its own letters, and its review asks for the missed letter.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

e2e_first_run_ken # a new member practises romaji

# Keycodes: Alt 64, S 39, O 32, Right 114, Down 116, Up 111, Return 36, space 65; x 53, a 38.
"$keys" 64+ 39 64- sleep:600 114 sleep:600 36 sleep:500 # ｽﾋﾟｰﾄﾞｱｯﾌﾟ -> あいうえお -> あいうえお
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:500
xdotool search --onlyvisible --name 'Speed Up  AIUEO' > /dev/null || fail "the romaji course did not start"
"$keys" 53 sleep:100 38 sleep:100 # a miss on あ, then あ

# The alphabet set through the options menu, then Speed Up -> ABC.
"$keys" 64+ 32 64- sleep:600 36 sleep:500
xdotool windowfocus --sync "$(e2e_wait_window 'ローマ字練習か' 10)" 2> /dev/null || true
"$keys" 111 sleep:100 111 sleep:100 65 sleep:100 36 sleep:500
xdotool search --onlyvisible --name 'Alphabet' > /dev/null || fail "the alphabet set was not chosen"
xdotool windowfocus --sync "$main" 2> /dev/null || true
: > "$KEYROVA_QUESTION_LOG"
"$keys" 64+ 39 64- sleep:600 116 sleep:200 36 sleep:500
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:500
xdotool search --onlyvisible --name 'Speed Up   ABC' > /dev/null || fail "the ABC course did not start"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT"
grep -qx 'line abcdefghijklmnopqrstuvwxyz,.' "$KEYROVA_QUESTION_LOG" \
  || fail "the ABC course did not draw its letters: $(tail -n 3 "$KEYROVA_QUESTION_LOG")"

"$keys" 53 sleep:100 # the deliberate miss on "a"
for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
  "$keys" "$code" sleep:60
done
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window"
xdotool windowfocus --sync "$result" 2> /dev/null || true
"$keys" 65 sleep:500
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:500
xdotool windowfocus --sync "$main" 2> /dev/null || true
sleep 0.5
grep -qx 'line a' "$KEYROVA_QUESTION_LOG" \
  || fail "the review does not ask for the missed letter: $(grep '^line' "$KEYROVA_QUESTION_LOG" | tail -n 3)"
"$keys" 38 sleep:800 # the review: the missed a

data=$E2E_RECORDS
# member 0, course code 2 (alphabet, course 2), course 2, 28 correct keys, 1 miss
fields=$(od -An -tu1 -N1 "$data/Strok.dat"; od -An -td2 -j9 -N8 "$data/Strok.dat")
[ "$(echo $fields)" = "0 2 2 28 1" ] || fail "Strok.dat holds '$(echo $fields)'"
echo "e2e romaji then alphabet: passed"
