#!/usr/bin/env bash
# The installed program under Xvfb with physical keys: the member ticks "ローマ字は、どの綴り
# でも正解にする。" (and "かなとﾛｰﾏ字の両方を表示する。") in the training-pattern dialog, which
# writes AnySpelling.dat; the romaji course "あ～ん(&J&ﾏ)" is then typed through in mixed
# spellings (shi/ci/si, chi, tsu, fu, ca, cu/qu, co, ce, yi, wu, xtu or a doubled consonant
# for っ, n/nn/xn/n' for ん, sho/shixyo, rilyo) without a miss, and recorded clean: one
# record with every key typed and no miss. E2E_SHOTS: a folder for screenshots of the dialog
# and of the line redrawn after "sh".
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1"
keys=$2 # keyrova-xtest-keys
export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
export LC_ALL=C.UTF-8 # the text is split into characters
shots=${E2E_SHOTS:-}
shot() { [ -z "$shots" ] || { mkdir -p "$shots" && e2e_screenshot "$shots/$1.png" "${2:-root}"; }; }

e2e_first_run_ken # a new member practises romaji
data=$XDG_CONFIG_HOME/Keyrova

# Keycodes: Alt 64, O 32, S 39, Down 116, Return 36, Tab 23, space 65, Shift 50.
e2e_open_menu 64+ 32 64-                                    # ｵﾌﾟｼｮﾝ
"$keys" 116 36                                              # -> 練習ﾊﾟﾀｰﾝ、ローマ字表示の設定
dialog=$(e2e_wait_window '練習パターン入力' 10) || fail "no training-pattern dialog"
e2e_focus "$dialog"
"$keys" sleep:300 23 sleep:100 65 sleep:100 23 sleep:100 23 sleep:100 65 sleep:300
shot dialog "$dialog"
"$keys" 36                                                  # OK
e2e_wait_gone '練習パターン入力' || fail "the dialog did not close"
e2e_wait_size "$data/AnySpelling.dat" 22 || fail "AnySpelling.dat was not written"
printf '"AnySpelling",#TRUE#\r\n' | cmp -s - "$data/AnySpelling.dat" \
  || fail "AnySpelling.dat holds $(od -c "$data/AnySpelling.dat")"
close_menus() { while [ "$(e2e_menu_popups | wc -l)" -gt 0 ]; do "$keys" 9 sleep:200; done; }
close_menus
e2e_focus "$main"

e2e_open_menu 64+ 39 64-                                    # ｽﾋﾟｰﾄﾞｱｯﾌﾟ
"$keys" 116 116 36                                          # -> あ～ん
e2e_start_course
e2e_wait_window 'Speed Up  A - Xn' 10 > /dev/null || fail "the course did not start"

# --- The learner's spellings: each kana takes its spellings in turn ---------------------------
declare -A spellings=(
  [あ]=a [い]="i yi" [う]="u wu whu" [え]=e [お]=o [か]="ka ca" [き]=ki [く]="ku cu qu" [け]=ke
  [こ]="ko co" [さ]=sa [し]="shi ci si" [す]=su [せ]="se ce" [そ]=so [た]=ta [ち]="chi ti"
  [つ]="tsu tu" [て]=te [と]=to [な]=na [に]=ni [ぬ]=nu [ね]=ne [の]=no [は]=ha [ひ]=hi
  [ふ]="fu hu" [へ]=he [ほ]=ho [ま]=ma [み]=mi [む]=mu [め]=me [も]=mo [や]=ya [ゆ]=yu
  [よ]=yo [ら]=ra [り]=ri [る]=ru [れ]=re [ろ]=ro [わ]=wa [を]=wo [が]=ga [ぎ]=gi [ぐ]=gu
  [げ]=ge [ご]=go [ざ]=za [じ]="ji zi" [ず]=zu [ぜ]=ze [ぞ]=zo [だ]=da [で]=de [ど]=do [ば]=ba
  [び]=bi [ぶ]=bu [べ]=be [ぼ]=bo [ぱ]=pa [ぴ]=pi [ぷ]=pu [ぺ]=pe [ぽ]=po [、]=, [。]=.
  [しょ]="sho shixyo syo" [りょ]="rilyo ryo" [っ]="double xtu ltu"
  [んk]="n nn xn n'" [んa]="nn n' xn" # before a consonant; before a vowel, y, n or the end
)
declare -A turn=()
take() { # <key of spellings>: the next of its spellings
  local -a list=(${spellings[$1]})
  local n=${turn[$1]:-0}
  turn[$1]=$((n + 1))
  spelling=${list[n % ${#list[@]}]}
}
romaji_line() { # <kana line>: its letters, in the learner's spellings
  local text=$1 out= i c next syllable tsu=
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1} next=${text:i+1:1}
    if [[ $next == [ゃゅょ] ]]; then
      c=$c$next
      i=$((i + 1))
      next=${text:i+1:1}
    fi
    case $c in
      っ) take っ; tsu=$spelling; continue ;;
      ん) if [[ -z $next || $next == [あいうえおやゆよなにぬねの] ]]; then take んa; else take んk; fi ;;
      *) [ -n "${spellings[$c]:-}" ] || fail "no spelling for '$c'"; take "$c" ;;
    esac
    syllable=$spelling
    case $tsu in
      '') ;;
      double) out+=${syllable:0:1} ;;
      *) out+=$tsu ;;
    esac
    tsu=
    out+=$syllable
  done
  printf '%s' "$out"
}
romaji_key() { # <letter>
  case $1 in "'") echo 50+ 16 50- ;; *) e2e_letter_keys "$1" ;; esac
}

typed=0
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  [ -n "$line" ] || continue
  letters=$(romaji_line "$line")
  typed=$((typed + ${#letters}))
  if [ -n "$shots" ] && [[ $line == さしすせそ* ]]; then
    e2e_type romaji_key "${letters:0:4}" 25 # "sash": the line now spells し "shi"
    sleep 0.5
    shot redrawn-line "$main"
    letters=${letters:4}
  fi
  e2e_type romaji_key "$letters" 25
done < "$(dirname "$0")/../../resources/mondai/AKaKiKU.txt"

result=$(e2e_wait_window '成  績  発  表' 20) || fail "no result window for a first trial"
e2e_focus "$result"
"$keys" 65
box=$(e2e_wait_window '^Keyrova$' 10) || fail "no message after a clean pass (a miss?)"
e2e_focus "$box"
"$keys" 36
graph=$(e2e_wait_window '^Keyrova    Ken' 10) || fail "no progress graph"
e2e_focus "$graph"
"$keys" 65
e2e_wait_gone '^Keyrova    Ken' || fail "the progress graph did not close"

# member 0, course code 2004 (romaji, course 4), course 4, every key typed, no miss
e2e_wait_size "$data/Strok.dat" 21 || fail "Strok.dat does not hold one record"
fields=$(e2e_record_fields "$data/Strok.dat")
[ "$fields" = "0 2004 4 $typed 0" ] || fail "Strok.dat holds '$fields', not '0 2004 4 $typed 0'"
echo "e2e any spelling: passed ($typed keys)"
