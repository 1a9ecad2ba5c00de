#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: the romaji course "あいうえお(&J&ﾏ)"
# in "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" typed through with one deliberate miss, the result window and
# the graph, the review of the missed kana, and the records written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys

e2e_first_run_ken # a new member practises romaji

# Keycodes: Alt 64, S 39, Right 114, Return 36, space 65; a 38, i 31, u 30, e 26, o 32, x 53.
"$keys" 64+ 39 64- sleep:600 114 sleep:600 36 sleep:500 # ｽﾋﾟｰﾄﾞｱｯﾌﾟ -> あいうえお -> あいうえお
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:500
xdotool search --onlyvisible --name 'Speed Up  AIUEO' > /dev/null || fail "the course did not start"

code() { case $1 in a) echo 38 ;; i) echo 31 ;; u) echo 30 ;; e) echo 26 ;; o) echo 32 ;; esac; }
"$keys" 53 sleep:100 # the deliberate miss on the first あ
for s in a i u e o a i u e o a i u e o o e u i a o e u i a o e u i a; do
  "$keys" "$(code $s)" sleep:60
done
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window for a first trial"
xdotool windowfocus --sync "$result" 2> /dev/null || true
"$keys" 65 sleep:500
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:500
xdotool windowfocus --sync "$main" 2> /dev/null || true
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT" "$main"
"$keys" 38 sleep:800 # the review: the missed あ
windows=$(xdotool search --onlyvisible --pid "$E2E_APP" 2> /dev/null | wc -l)
[ "$windows" -ge 3 ] || fail "the course's menu did not open again after the review ($windows windows)"

data=$XDG_CONFIG_HOME/Keyrova
[ "$(stat -c %s "$data/Strok.dat")" = 21 ] || fail "Strok.dat does not hold one record"
[ "$(stat -c %s "$data/Max.dat")" = 21 ] || fail "Max.dat does not hold one record"
# member 0, course code 2001 (romaji, course 1), course 1, 30 correct keys, 1 miss
for f in Strok.dat Max.dat; do
  fields=$(od -An -tu1 -N1 "$data/$f"; od -An -td2 -j9 -N8 "$data/$f")
  [ "$(echo $fields)" = "0 2001 1 30 1" ] || fail "$f holds '$(echo $fields)'"
done
echo "e2e romaji course: passed"
