#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: a UTF-8 text with kanji in the
# documents folder is chosen in romaji speed-up slot 1 with the kanji-reading rule; the
# preview shows its readings, the question area the kanji above the romaji line; typed with
# one miss, the review follows and the record is written. Skipped without MeCab.
source "$(dirname "$0")/e2e_lib.sh"
if [ ! -f /var/lib/mecab/dic/ipadic-utf8/sys.dic ] && [ ! -f /var/lib/mecab/dic/debian/sys.dic ]; then
  echo "MeCab's dictionary is not installed (mecab-ipadic-utf8): skipped"
  exit 0
fi
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
shots=${E2E_SHOTS:-}
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log

docs=$HOME/MyTexts
mkdir -p "$XDG_CONFIG_HOME" "$docs"
echo 'XDG_DOCUMENTS_DIR="$HOME/MyTexts"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
printf '東京\r\n' > "$docs/kanji.txt"

e2e_first_run_ken # a new member practises romaji
data=$XDG_CONFIG_HOME/Keyrova
# MeCab is loaded when the rule is first used, never at start-up.
! grep -q libmecab "/proc/$E2E_APP/maps" || fail "MeCab was loaded at start-up"

# Keycodes: Alt 64, S 39, Return 36, Down 116, Right 114, Home 110, space 65, Tab 23, Shift 50.
"$keys" 64+ 39 64- sleep:600 # Speed Up -> from files -> the first slot
for _ in 1 2 3 4 5 6 7 8 9 10 11; do "$keys" 116 sleep:80; done
"$keys" 114 sleep:300
[ -n "$shots" ] && e2e_screenshot "$shots/kanji-menu.png"
"$keys" 36 sleep:800
dialog=$(e2e_wait_window '^Keyrova    Ken$' 10) || fail "no file dialog"
e2e_focus "$dialog"
"$keys" 110 sleep:300 36 sleep:600 # Home: the first file; chosen, the focus goes to OK
"$keys" 50+ 23 50- sleep:200 65 sleep:800 # Shift+Tab to the rule, space ticks it
[ -n "$shots" ] && e2e_screenshot "$shots/kanji-dialog.png" "$dialog"
"$keys" 23 sleep:200 65 sleep:800 # Tab to OK, space
box=$(e2e_wait_window '^Keyrova    Ken$' 10) || fail "no FileToMenu"
e2e_focus "$box"
"$keys" 50+ 23 50- sleep:200 65 sleep:400 # add to the menu
"$keys" 65 sleep:600 # start
e2e_wait_window 'File No = 1' 10 > /dev/null || fail "the course did not start"
grep -q 'KanjiReadingSlots' <(ls "$data") || fail "the slot's rule was not kept: $(ls "$data")"
grep -q libmecab "/proc/$E2E_APP/maps" || fail "the course was read without MeCab"
e2e_focus "$main"
[ -n "$shots" ] && e2e_screenshot "$shots/kanji-question.png" "$main"
# 東京: とうきょう, typed "toukyou" with a miss (x) on the first letter.
"$keys" 53 sleep:100
for code in 28 32 30 45 29 32 30; do "$keys" "$code" sleep:80; done # t o u k y o u
result=$(e2e_wait_window '成  績  発  表' 10) || fail "no result window"
e2e_focus "$result"
"$keys" 65
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
e2e_focus "$graph"
seen=$(e2e_log_lines)
"$keys" 65
e2e_wait_gone '^Keyrova    Ken' || fail "the progress graph did not close"
e2e_wait_log '^line と$' "$seen" > /dev/null || fail "the review did not ask for the missed と: $(cat "$KEYROVA_QUESTION_LOG")"
e2e_wait_size "$E2E_RECORDS/Strok.dat" 21 || fail "Strok.dat does not hold one record"
echo "kanji text typed"
