#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: one trial of "Speed Up(&S)" -> "ABC"
# is recorded; "バージョン情報" -> "登録データを引き継ぐ" saves a backup into the home folder;
# "練習データのクリア" empties the history and the weak-key figures; reading the backup back
# brings both back, and the next trial's graph is built on the restored history.
# With E2E_SHOTS=<folder>, screenshots of the windows are left there.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
shots=${E2E_SHOTS:-}
shot() { [ -n "$shots" ] && e2e_screenshot "$shots/$1.png" || true; }
focus() { xdotool windowfocus --sync "$1" 2> /dev/null || true; }

e2e_first_run_alphabet
data=$XDG_CONFIG_HOME/Keyrova
backup=$HOME/Keyrova登録済データ

# Keycodes of the JIS keyboard: Alt 64, O 32, S 39, Return 36, Up 111, Down 116, Tab 23,
# Shift 50, space 65, Escape 9.
practise_abc() { # <name> [the menu is open at ABC already]
  if [ -n "${2:-}" ]; then
    "$keys" 36 sleep:500                                    # ABC, highlighted by the menu return
  else
    "$keys" 64+ 39 64- sleep:600 116 sleep:200 36 sleep:500 # Speed Up -> ABC
  fi
  focus "$(e2e_wait_window '^Keyrova$' 10)"
  "$keys" 65 sleep:500                                      # the start message
  local code
  for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
    "$keys" "$code" sleep:60
  done
  focus "$(e2e_wait_window '成  績  発  表' 10)" || fail "no result window"
  "$keys" 65 sleep:500
  focus "$(e2e_wait_window '^Keyrova$' 10)" || fail "no message after a clean pass"
  "$keys" 36 sleep:500
  graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
  shot "graph-$1"
  focus "$graph"
  "$keys" 65 sleep:1500 # the course's menu opens again by itself
  focus "$main"
}

# Closes a menu left open (the menu return after a course) so Alt reaches the bar.
close_menus() { "$keys" 9 sleep:300 9 sleep:300; }

# The version window: five items up from the options menu's top (the three weak-key items
# and the live-figures item stand below it).
open_transfer() { # <Tab presses to the wanted choice: 0 save, 1 restore>
  close_menus
  "$keys" 64+ 32 64- sleep:600 111 sleep:150 111 sleep:150 111 sleep:150 111 sleep:150 111 sleep:200 36 sleep:500
  version=$(e2e_wait_window 'バージョン情報' 10) || fail "no version window"
  shot "version-window"
  focus "$version"
  "$keys" 50+ 23 50- sleep:200 65 sleep:500                 # 登録データを引き継ぐ
  choice=$(e2e_wait_window '登録データの引継ぎ' 10) || fail "no choice of saving or reading"
  focus "$choice"
  [ "$1" = 1 ] && "$keys" 23 sleep:200
  [ "$1" = 0 ] && shot "backup-choice"
  "$keys" 65 sleep:500
  transfer=$(e2e_wait_window '登録データの引継ぎ' 10) || fail "no transfer window"
  focus "$transfer"
}

practise_abc first
[ "$(stat -c %s "$E2E_RECORDS/Strok.dat")" = 21 ] || fail "the trial was not recorded"
practised=$(od -An -tx1 "$E2E_RECORDS/Strok.dat")
[ -s "$E2E_RECORDS/KeyFigures0.txt" ] || fail "the trial gave no weak-key figures"
figures=$(od -An -tx1 "$E2E_RECORDS/KeyFigures0.txt")

open_transfer 0
shot "backup-dialog"
"$keys" 36 sleep:1500                                       # save into the home folder
shot "backup-saved"
"$keys" 36 sleep:800                                        # the saved message
[ -f "$backup/Strok.dat" ] || fail "no backup was written"
cmp -s "$backup/Strok.dat" "$E2E_RECORDS/Strok.dat" || fail "the backup's Strok.dat differs"
cmp -s "$backup/KeyFigures0.txt" "$E2E_RECORDS/KeyFigures0.txt" || fail "the backup lacks the weak-key figures"
for folder in oldData User_0 User_1 User_2 User_3; do
  [ -d "$backup/$folder" ] || fail "the backup lacks $folder"
done
focus "$main"

# 練習データのクリア, two items above the version; the question is confirmed.
close_menus
"$keys" 64+ 32 64- sleep:600 111 sleep:150 111 sleep:150 111 sleep:150 111 sleep:150 111 sleep:150 111 sleep:150 \
  111 sleep:150 36 sleep:500
clear=$(e2e_wait_window 'Data Clear' 10) || fail "no clearing dialog"
focus "$clear"
shot "data-clear"
"$keys" 50+ 23 50- sleep:200 65 sleep:500                   # クリア実行
shot "clear-question"
focus "$(e2e_wait_window '^Keyrova$' 10)"
"$keys" 36 sleep:1000
[ "$(stat -c %s "$E2E_RECORDS/Strok.dat")" = 0 ] || fail "the history was not cleared"
[ ! -e "$E2E_RECORDS/KeyFigures0.txt" ] || fail "the weak-key figures were not cleared"
focus "$main"

open_transfer 1
"$keys" 36 sleep:800                                        # read: the search finds the backup
focus "$(e2e_wait_window '^Keyrova$' 10)" || fail "the backup was not offered"
"$keys" 36 sleep:1500
shot "restored"
focus "$transfer"
"$keys" 9 sleep:2000                                        # back; the course's menu reopens
[ "$(od -An -tx1 "$E2E_RECORDS/Strok.dat")" = "$practised" ] || fail "the record did not come back"
[ "$(od -An -tx1 "$E2E_RECORDS/KeyFigures0.txt")" = "$figures" ] || fail "the weak-key figures did not come back"

# After a new start, the next trial's graph stands on the restored history: two records.
close_menus
"$keys" 64+ 53 64- sleep:300 26 sleep:300                   # Alt+X, E: end
e2e_wait_exit 10 || fail "the program did not end"
grep -q "Ken" "$data/Keyrova.dat" || fail "the member's name was lost"
e2e_start
main=$(e2e_wait_window 'Alphabet' 20) || fail "the restored course set is not the alphabet"
focus "$main"
sleep 1
practise_abc restored
[ "$(stat -c %s "$E2E_RECORDS/Strok.dat")" = 42 ] || fail "the history does not continue the restored one"
[ "$(od -An -tx1 -N21 "$E2E_RECORDS/Strok.dat")" = "$practised" ] \
  || fail "the restored record is not the first of the history"
echo "e2e backup and restore: passed"
