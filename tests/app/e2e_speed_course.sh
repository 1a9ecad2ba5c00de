#!/usr/bin/env bash
# The installed program under Xvfb with physical keys (XTest keycodes): "Speed Up(&S)" ->
# "ABC(&J)" typed without a miss gives the no-miss message, the result window and the
# progress graph, and one new record in Strok.dat and in Max.dat.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

e2e_first_run_alphabet

# Keycodes: Alt 64, S 39, Return 36, Down 116, space 65.
e2e_open_menu 64+ 39 64-                                    # Speed Up
"$keys" 116 36                                              # -> ABC
e2e_start_course
e2e_wait_window 'Speed Up   ABC' 10 > /dev/null || fail "the course did not start"

# a..z , . on the JIS keyboard
for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
  "$keys" "$code" sleep:60
done
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window for a first trial"
e2e_focus "$result"
"$keys" 65
box=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after a clean pass"
e2e_focus "$box"
"$keys" 36
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
[ -n "${E2E_SHOT:-}" ] && e2e_screenshot "$E2E_SHOT"
e2e_focus "$graph"
"$keys" 65

data=$E2E_RECORDS
e2e_wait_size "$data/Strok.dat" 21 || fail "Strok.dat does not hold one record"
e2e_wait_size "$data/Max.dat" 21 || fail "Max.dat does not hold one record"
# The record: member 0, course code 2 (alphabet, course 2), course 2, 28 correct, 0 misses.
for f in Strok.dat Max.dat; do
  fields=$(od -An -tu1 -j0 -N1 "$data/$f"; od -An -td2 -j9 -N8 "$data/$f")
  [ "$(echo $fields)" = "0 2 2 28 0" ] || fail "$f holds '$(echo $fields)'"
done
echo "e2e speed course: passed"
