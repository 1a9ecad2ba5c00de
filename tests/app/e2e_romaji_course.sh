#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: the romaji course "あいうえお(&J&ﾏ)"
# in "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" typed through with one deliberate miss, the result window and
# the graph, the review of the missed kana, and the records written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

e2e_first_run_ken # a new member practises romaji

# Keycodes: Alt 64, S 39, Right 114, Return 36, space 65; a 38, i 31, u 30, e 26, o 32, x 53.
e2e_open_menu 64+ 39 64-                                    # ｽﾋﾟｰﾄﾞｱｯﾌﾟ
e2e_open_menu 114                                           # -> あいうえお
"$keys" 36                                                  # -> あいうえお
e2e_start_course
e2e_wait_window 'Speed Up  AIUEO' 10 > /dev/null || fail "the course did not start"

code() { case $1 in a) echo 38 ;; i) echo 31 ;; u) echo 30 ;; e) echo 26 ;; o) echo 32 ;; esac; }
"$keys" 53 sleep:100 # the deliberate miss on the first あ
for s in a i u e o a i u e o a i u e o o e u i a o e u i a o e u i a; do
  "$keys" "$(code $s)" sleep:60
done
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window for a first trial"
e2e_focus "$result"
"$keys" 65
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
e2e_focus "$graph"
seen=$(e2e_log_lines)
"$keys" 65
e2e_wait_gone '^Keyrova    Ken' || fail "the progress graph did not close"
# The review asks for the missed あ.
e2e_wait_log '^line あ$' "$seen" > /dev/null || fail "the review did not show the missed あ"
e2e_focus "$main"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT" "$main"
"$keys" 38
e2e_wait_windows 3 10 || fail "the course's menu did not open again after the review ($(e2e_windows) windows)"

data=$E2E_RECORDS
e2e_wait_size "$data/Strok.dat" 21 || fail "Strok.dat does not hold one record"
e2e_wait_size "$data/Max.dat" 21 || fail "Max.dat does not hold one record"
# member 0, course code 2001 (romaji, course 1), course 1, 30 correct keys, 1 miss
for f in Strok.dat Max.dat; do
  fields=$(od -An -tu1 -N1 "$data/$f"; od -An -td2 -j9 -N8 "$data/$f")
  [ "$(echo $fields)" = "0 2001 1 30 1" ] || fail "$f holds '$(echo $fields)'"
done
echo "e2e romaji course: passed"
