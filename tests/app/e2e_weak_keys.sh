#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: "Speed Up(&S)" -> "ABC(&J)" with one
# miss on "c" and one on "k"; the weak-key figures hold those misses, "苦手キーの表示(&W)"
# shows the heat map (screenshot in $E2E_SHOT_DIR), and "苦手キー練習(&D)" starts a drill
# whose question holds c and k among the home-row keys.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
shot() { [ -n "${E2E_SHOT_DIR:-}" ] && e2e_screenshot "$E2E_SHOT_DIR/$1" "${2:-root}"; true; }

e2e_first_run_alphabet

# Keycodes: Alt 64, O 32, S 39, W 25, D 40, Return 36, Down 116, Escape 9, space 65, q 24.
"$keys" 64+ 39 64- sleep:600 116 sleep:200 36 sleep:500   # Speed Up -> ABC
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:500                                        # the start message
xdotool search --onlyvisible --name 'Speed Up   ABC' > /dev/null || fail "the course did not start"
# a..z , . with a wrong "q" before "c" and before "k"
for code in 38 56 24 54 40 26 41 42 43 31 44 24 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
  "$keys" "$code" sleep:60
done
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window"
xdotool windowfocus --sync "$result" 2> /dev/null || true
"$keys" 65 sleep:500
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:500
xdotool windowfocus --sync "$main" 2> /dev/null || true
"$keys" 54 sleep:100 45 sleep:800                           # the review: c k
"$keys" 9 sleep:300 9 sleep:300                             # close the reopened menu

figures=$E2E_RECORDS/KeyFigures0.txt
[ -f "$figures" ] || fail "no weak-key figures were saved"
head -n 1 "$figures" | grep -q '^KeyrovaKeyFigures 1' || fail "figures file header: $(head -n 1 "$figures")"
missed=$(awk 'NR > 1 && $1 == 0 && $4 > 0 { n++ } END { print n + 0 }' "$figures")
[ "$missed" = 2 ] || fail "expected misses on two keys, the figures hold $missed: $(cat "$figures")"

xdotool windowfocus --sync "$main" 2> /dev/null || true
"$keys" 64+ 32 64- sleep:600 25 sleep:800                   # ｵﾌﾟｼｮﾝ -> 苦手キーの表示
map=$(e2e_wait_window '^苦手キー$' 10) || fail "no heat map window"
sleep 0.5
shot heat_map.png "$map"
xdotool windowfocus --sync "$map" 2> /dev/null || true
"$keys" 9 sleep:500                                         # Esc closes it

xdotool windowfocus --sync "$main" 2> /dev/null || true
: > "$KEYROVA_QUESTION_LOG"
"$keys" 64+ 32 64- sleep:600 40 sleep:800                   # ｵﾌﾟｼｮﾝ -> 苦手キー練習
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:800                                        # the start message
xdotool search --onlyvisible --name '苦手キー練習' > /dev/null || fail "the drill did not start"
shot drill.png "$main"
lines=$(grep -E '^line ' "$KEYROVA_QUESTION_LOG" | sed 's/^line //' | tr -d '\n' || true)
[ -n "$lines" ] || fail "no question lines were drawn"
grep -qi 'c' <<< "$lines" || fail "the drill has no c: $lines"
grep -qi 'k' <<< "$lines" || fail "the drill has no k: $lines"
others=$(echo "$lines" | tr -d 'cCaAsSdDfFgGhHjJkKlL;:]' | tr -d ' ')
[ -z "$others" ] || fail "the drill has keys other than c, k and the home row: '$others'"
echo "e2e weak keys: passed"
