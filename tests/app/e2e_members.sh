#!/usr/bin/env bash
# The installed program under Xvfb on a shared login (KEYROVA_WINDOWS_FAMILY=95), with
# physical keys: the member list "ﾒﾝﾊﾞｰ(&C&ｿ)" adds a second member through the name dialog,
# who practises "Speed Up -> ABC" in the alphabet set. The trial's record carries member
# number 1, and member 0's settings in Keyrova.dat are what they were before.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_WINDOWS_FAMILY=95
data=$XDG_DATA_HOME/Keyrova/KeyrovaV3/AppData

# Prints "value-number tag payload" for every typed value of a Keyrova.dat: a 16-bit tag,
# then 2 bytes (16-bit integer, Boolean), 4 (32-bit integer, single), 8 (double), or a 16-bit
# byte count and the text (printed in hex); integers as signed numbers.
dat_values() { # <file>
  local -a b
  read -r -a b <<< "$(od -An -v -tu1 "$1" | tr -s ' \n' '  ')"
  local p=0 n=0 tag len value i
  while [ $((p + 1)) -lt ${#b[@]} ]; do
    n=$((n + 1))
    tag=$((b[p] + 256 * b[p + 1])); p=$((p + 2))
    case $tag in
      0) value= ;;
      2 | 11) value=$((b[p] + 256 * b[p + 1])); [ $value -ge 32768 ] && value=$((value - 65536)); p=$((p + 2)) ;;
      3) value=$((b[p] + 256 * b[p + 1] + 65536 * b[p + 2] + 16777216 * b[p + 3]))
         [ $value -ge 2147483648 ] && value=$((value - 4294967296)); p=$((p + 4)) ;;
      4) value=$(printf '%02x' "${b[@]:p:4}"); p=$((p + 4)) ;;
      5) value=$(printf '%02x' "${b[@]:p:8}"); p=$((p + 8)) ;;
      8) len=$((b[p] + 256 * b[p + 1])); p=$((p + 2)); value=
         for ((i = 0; i < len; i++)); do value+=$(printf '%02x' "${b[p + i]}"); done
         p=$((p + len)) ;;
      *) echo "$n bad-tag-$tag"; return ;;
    esac
    # Integers of either width and Booleans compare by value; the tag tells only the type.
    case $tag in 2 | 3 | 11) tag=int ;; esac
    echo "$n $tag $value"
    [ $n -ge 1877 ] && return
  done
}

# Member m's values: name, entered, pattern, finger speed, sound, display switch, home
# position and its question, practice kind.
member_values() { # <file> <member>
  local m=$2
  dat_values "$1" | awk -v m="$m" '$1 == 12 + m || $1 == 25 + m || $1 == 38 + m ||
    $1 == 51 + m || $1 == 89 + m || $1 == 102 + m || $1 == 115 + m || $1 == 119 + m ||
    $1 == 1865 + m'
}

e2e_first_run_ken
member0_before=$(member_values "$data/Keyrova.dat" 0)
[ "$(echo "$member0_before" | wc -l)" = 9 ] || fail "could not read member 0: $member0_before"

# Keycodes of the JIS keyboard: Alt 64, C 54, O 32, S 39, X 53, E 26, Return 36, Esc 9,
# Up 111, Down 116, space 65.
"$keys" 64+ 54 64- sleep:600 # ﾒﾝﾊﾞｰ: the list, member 1 selected
"$keys" 116 sleep:500        # the second entry: a free slot
box=$(e2e_wait_window '利用者名登録' 10) || fail "no notice for a new member"
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 36 sleep:500
dialog=$(e2e_wait_window 'お名前の登録' 10) || fail "no name dialog for the new member"
xdotool windowfocus --sync "$dialog" 2> /dev/null || true
xdotool type --delay 30 "Hana"
"$keys" 36 sleep:500
confirm=$(e2e_wait_window '利用者名登録' 10) || fail "the name was not confirmed"
xdotool windowfocus --sync "$confirm" 2> /dev/null || true
"$keys" 36 sleep:500
# "Hanaさんの練習に変更します。": a box of its own, titled like the program (the caption
# may already name Hana while it is open).
change=
deadline=$((SECONDS + 10))
while [ -z "$change" ]; do
  [ $SECONDS -ge $deadline ] && fail "the change was not offered"
  for id in $(xdotool search --onlyvisible --name '^Keyrova$' 2> /dev/null); do
    [ "$id" != "$main" ] && change=$id
  done
  sleep 0.1
done
xdotool windowfocus --sync "$change" 2> /dev/null || true
"$keys" 36 sleep:500
main=$(e2e_wait_window 'Hana$' 10)
xdotool windowfocus --sync "$main" 2> /dev/null || true

# Hana practises the alphabet: options -> practice kind -> 英字 -> OK.
"$keys" 64+ 32 64- sleep:600 36 sleep:500
xdotool windowfocus --sync "$(e2e_wait_window 'ローマ字練習か' 10)" 2> /dev/null || true
"$keys" 111 sleep:100 111 sleep:100 65 sleep:100 36 sleep:500
e2e_wait_window 'Alphabet.*Hana$' 10 > /dev/null || fail "Hana's alphabet set was not chosen"
xdotool windowfocus --sync "$main" 2> /dev/null || true

"$keys" 64+ 39 64- sleep:600 116 sleep:200 36 sleep:500 # Speed Up -> ABC
xdotool windowfocus --sync "$(e2e_wait_window '^Keyrova$' 10)" 2> /dev/null || true
"$keys" 65 sleep:500 # the start message
xdotool search --onlyvisible --name 'Speed Up   ABC' > /dev/null || fail "the course did not start"
for code in 38 56 54 40 26 41 42 43 31 44 45 46 58 57 32 33 24 27 39 28 30 55 25 53 29 52 59 60; do
  "$keys" "$code" sleep:60
done
result=$(e2e_wait_window '成  績  発  表' 10) \
  || { e2e_screenshot "$E2E_ROOT/no-result.png"; fail "no result window"; }
xdotool windowfocus --sync "$result" 2> /dev/null || true
"$keys" 65 sleep:500
box=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after a clean pass"
xdotool windowfocus --sync "$box" 2> /dev/null || true
"$keys" 36 sleep:500
graph=$(e2e_wait_window '^Keyrova    Hana' 10) || fail "no progress graph"
xdotool windowfocus --sync "$graph" 2> /dev/null || true
"$keys" 65 sleep:500

sleep 1 # the course's menu opens again; Esc closes it
"$keys" 9 sleep:300 9 sleep:300
xdotool windowfocus --sync "$main" 2> /dev/null || true
"$keys" 64+ 53 64- sleep:600 26 # 終了(&X) -> 終了(&E)
e2e_wait_exit 10 || { e2e_screenshot "$E2E_ROOT/no-exit.png"; fail "the end menu did not close the program"; }

# The record: member 1, course code 2 (alphabet, course 2), course 2, 28 correct, 0 misses.
[ "$(stat -c %s "$data/Strok.dat")" = 21 ] || fail "Strok.dat does not hold one record"
for f in Strok.dat Max.dat; do
  fields=$(od -An -tu1 -j0 -N1 "$data/$f"; od -An -td2 -j9 -N8 "$data/$f")
  [ "$(echo $fields)" = "1 2 2 28 0" ] || fail "$f holds '$(echo $fields)'"
done
member0_after=$(member_values "$data/Keyrova.dat" 0)
[ "$member0_after" = "$member0_before" ] \
  || fail "member 0's settings changed: before '$member0_before' after '$member0_after'"
member1=$(member_values "$data/Keyrova.dat" 1)
grep -qx '13 8 48616e61' <<< "$member1" || fail "member 1 is not Hana: $member1"
grep -qx '26 int -1' <<< "$member1" || fail "Hana is not entered: $member1"
grep -qx '1866 int 0' <<< "$member1" || fail "Hana's practice kind is not the alphabet: $member1"
echo "e2e members: passed"
