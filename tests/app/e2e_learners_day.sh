#!/usr/bin/env bash
# The learner's day: what a learner does in one sitting, in a course set, with physical keys
# (XTest keycodes of the JIS keyboard), under the bare X server and under openbox. The first
# start; a position course and a speed course typed with a miss, so that the reviews run;
# the result window and the graph closed with the space bar, later with Enter. On the menu
# the program opens again after a course: Enter repeats the course; Esc, then Alt and a
# letter and the arrow keys start another; Esc, then the mouse starts another; with the
# pointer resting elsewhere over the window, the course stays highlighted. A settings dialog
# whose key path opens the menu again, then the same. SIGTERM at the no-miss message and at
# the result window. Every course typed after these is recorded in Strok.dat as typed (all
# keys correct, no miss), no notice of another application appears, and no window is left.
#
#   e2e_learners_day.sh <build dir> <keyrova-xtest-keys> [course sets] [window managers]
#
# Course sets: any of "alphabet kana romaji" (all when left out, or E2E_DAY_SETS); window
# managers: any of "bare openbox" (both when left out, or E2E_DAY_WMS). E2E_DAY_STEPS: only
# these steps (names as below; the first start always runs, and a step whose predecessor did
# not run starts from a new start of the program). E2E_SHOTS: a folder for a screenshot of
# every step. E2E_KEEP: keep the test's folder.
#
# What the program shows is read from its question log (KEYROVA_QUESTION_LOG): the question
# lines, the key tops, its messages, the menus with their highlighted items, the runs of the
# focus watch and its notice. A step that fails is named with its reason; the day then goes
# on from a new start of the program, so that the later steps are tried as well.
source "$(dirname "$0")/e2e_lib.sh"
export LC_ALL=C.UTF-8 # the question lines are split into characters
build=$1
keys=$2 # keyrova-xtest-keys
sets=${3:-${E2E_DAY_SETS:-alphabet kana romaji}}
wms=${4:-${E2E_DAY_WMS:-bare openbox}}

# Keycodes of the JIS keyboard: Alt 64, Esc 9, Return 36, space 65, Right 114, Down 116,
# Up 111, Shift 50; letters as e2e_letter_keys gives them.
readonly NoMiss="素晴らしい！ ノーミスです。"
readonly StartMessage="スペースキーを押すとスタート"
readonly ResultTitle="成  績  発  表"

# --- The course sets ---------------------------------------------------------------------------

# Per course: the keys that choose it from a closed menu bar (groups of keys joined by
# commas; a group ending in "!" opens a menu and is followed once it is on the screen), a
# part of the window caption while it runs, its top menu, the menu holding its item and the
# item, and the course code and identity in Strok.dat.
declare -A COURSE_KEYS COURSE_CAPTION COURSE_TOP COURSE_MENU COURSE_ITEM COURSE_CODE COURSE_ID
course() { # <name> <keys> <caption> <top menu> <menu> <item> <code> <id>
  COURSE_KEYS[$1]=$2 COURSE_CAPTION[$1]=$3 COURSE_TOP[$1]=$4 COURSE_MENU[$1]=$5
  COURSE_ITEM[$1]=$6 COURSE_CODE[$1]=$7 COURSE_ID[$1]=$8
}

# The romaji spellings of the kana these courses use (the standard ones).
romaji_keys() { # <character>: a kana, or the letter of a key top
  case $1 in
    あ) e2e_letter_keys a ;; い) e2e_letter_keys i ;; う) e2e_letter_keys u ;;
    え) e2e_letter_keys e ;; お) e2e_letter_keys o ;;
    ぁ | ぃ | ぅ | ぇ | ぉ)
      local vowel
      case $1 in ぁ) vowel=a ;; ぃ) vowel=i ;; ぅ) vowel=u ;; ぇ) vowel=e ;; ぉ) vowel=o ;; esac
      echo "$(e2e_letter_keys l) sleep:30 $(e2e_letter_keys $vowel)"
      ;;
    *) e2e_letter_keys "$1" ;;
  esac
}

# Sets the course set's courses: "position" (a position course), A (a speed course), B
# (another one), C (the course the mouse chooses, in the same menu as B), Z (one not typed
# before the last start, so that its result window shows); the settings dialog and how it
# closes; the word of the window caption; the keys of one character.
use_course_set() { # <set>
  SET=$1
  case $SET in
    alphabet)
      SET_WORD=Alphabet CHAR_KEYS=e2e_letter_keys
      course position "64+,33,64-! 114! 36" "Home Key  SFHK" "Key Position(&P)" \
        "Home keys(&J&ﾏ)" "SFHK;(&J)" - -
      course A "64+,39,64-! 116 36" "Speed Up   ABC" "Speed Up(&S)" "Speed Up(&S)" "ABC(&J)" \
        2 2
      course B "64+,39,64-! 116 116 36" "Speed Up   100 Chr" "Speed Up(&S)" "Speed Up(&S)" \
        "100 Chr(&J&ﾏ)" 3 3
      course Z "64+,39,64-! 36" "Speed Up   Random ABC" "Speed Up(&S)" "Speed Up(&S)" \
        "Random ABC(&J&ﾏ)" 1 1
      CLICK_COURSE=A CLICK_ITEM=1 CLICK_ITEMS=10 CLICK_SUBITEM=
      SETTINGS_KEYS="64+,32,64-! 116 116 36" SETTINGS_TITLE="指の表示スピードセット" SETTINGS_CLOSE=36
      ;;
    kana)
      SET_WORD=かな入力 CHAR_KEYS=e2e_kana_keys
      course position "64+,33,64-! 114! 36" "ホームキー  Ａ" "位置学習 (&P&ｲ)" "ホーム キー(&J&ﾏ)" \
        "練習  Ａ(&J&ﾏ)" - -
      course A "64+,39,64-! 36" "ﾗﾝﾀﾞﾑ" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" "ﾗﾝﾀﾞﾑ いろは(&J&ﾏ)" \
        1001 1
      course B "64+,39,64-! 116 36" "100文字競走" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" \
        "１００文字競走(&J&ﾏ)" 1002 2
      course Z "64+,39,64-! 116 116 116 116 36" "いろは" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" \
        "いろは..(&J&ﾏ)" 1005 5
      CLICK_COURSE=A CLICK_ITEM=0 CLICK_ITEMS=10 CLICK_SUBITEM=
      SETTINGS_KEYS="64+,32,64-! 116 116 116 36" SETTINGS_TITLE="音 声 コントロール" SETTINGS_CLOSE=36
      ;;
    romaji)
      # The speed-up menu holds two short courses, so B is the course A again.
      SET_WORD=ローマ字 CHAR_KEYS=romaji_keys
      course position "64+,33,64-! 36" "A la" "濁音等(&P&ﾏ)" "濁音等(&P&ﾏ)" "あ行(&J&ﾏ)" - -
      course A "64+,39,64-! 114! 36" "Speed Up  AIUEO" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" "あいうえお(&J&ﾏ)" \
        "あいうえお(&J&ﾏ)" 2001 1
      course B "${COURSE_KEYS[A]}" "${COURSE_CAPTION[A]}" "${COURSE_TOP[A]}" "${COURSE_MENU[A]}" \
        "${COURSE_ITEM[A]}" 2001 1
      course Z "64+,39,64-! 114! 116 36" "Random AIUEO" "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" "あいうえお(&J&ﾏ)" \
        "ﾗﾝﾀﾞﾑあいうえお(&J&ﾏ)" 2002 2
      CLICK_COURSE=A CLICK_ITEM=0 CLICK_ITEMS=12 CLICK_SUBITEM=0 CLICK_SUBITEMS=2
      SETTINGS_KEYS="64+,32,64-! 116 116 116 116 36" SETTINGS_TITLE="ローマ字／かな対応表変更"
      SETTINGS_CLOSE=9 # Esc: closed without a change
      ;;
    *) fail "unknown course set '$SET'" ;;
  esac
}

# The text of the romaji position course "あ行" (AGyou.txt), typed without waiting for the
# key tops: the fingers take about half a second a letter.
readonly AGyou="あいうえおおえういあぁぃぅぇぉぉぇぅぃぁあいあおいえうえあおいいいえおおいうえい"

# --- Helpers -----------------------------------------------------------------------------------

data=
shot() { # <name>: a screenshot of the step, when E2E_SHOTS names a folder
  [ -n "${E2E_SHOTS:-}" ] || return 0
  mkdir -p "$E2E_SHOTS"
  e2e_screenshot "$E2E_SHOTS/day-$SET-$WM-$(printf %02d "$STEP_NO")-$STEP-$1.png"
}

# Sends key groups (see COURSE_KEYS).
send() {
  local group
  for group in "$@"; do
    if [[ $group == *! ]]; then
      group=${group%!}
      e2e_open_menu ${group//,/ }
    else
      "$keys" ${group//,/ }
    fi
  done
}

# A key that is wrong where this character is expected.
wrong_key_for() { # <character>
  case $1 in q | Q | た) echo 25 ;; *) echo 24 ;; esac
}

# What the menus did since a line of the question log: menus opened and items of the menu
# bar highlighted.
menu_events_since() { # <log line>
  { e2e_log_since "menu-shown " "$1"; e2e_log_since "menubar-highlight " "$1" | grep -v '(none)$'; } \
    | paste -sd'|'
}

# The item a menu highlights now, as last painted since a line of the question log.
last_highlight() { # <menu> <log line>
  e2e_log_since "menu-highlight $1 > " "$2" | tail -n 1 | sed 's/^.* > //'
}

# Whether a menu is "shown" or "hidden" now, as last logged since a line of the question log.
menu_state() { # <menu> <log line>
  tail -n +"$(($2 + 1))" "$KEYROVA_QUESTION_LOG" \
    | awk -v shown="menu-shown $1" -v hidden="menu-hidden $1" \
      '$0 == shown { state = "shown" } $0 == hidden { state = "hidden" } END { print state }'
}

# Closes the open menus with Esc, one press per menu, as a learner does.
close_menus() {
  local open
  open=$(e2e_menu_popups | wc -l)
  while [ "$open" -gt 0 ]; do
    "$keys" 9
    local deadline=$((SECONDS + 5))
    while [ "$(e2e_menu_popups | wc -l)" -ge "$open" ]; do
      [ $SECONDS -ge $deadline ] && fail "Esc did not close the open menu"
      sleep 0.05
    done
    open=$(e2e_menu_popups | wc -l)
  done
}

# What the next step starts from: the program, its main window, the course whose menu is
# open, the records in Strok.dat, the place of the top menu on the screen.
save_state() {
  local name
  for name in E2E_APP main COURSE RECORDS TOP_POPUP; do
    printf '%s=%q\n' "$name" "${!name:-}"
  done > "$E2E_ROOT/state"
}

start_program() {
  e2e_start_watched
  echo "$E2E_APP" >> "$E2E_ROOT/pids"
}

# Waits for the main window of a start (titled "Keyrova" and more; a message box is titled
# "Keyrova" alone); fails when the start shows something else alone (such as the message that
# the program is running already).
wait_main_window() { # [seconds]
  local deadline=$((SECONDS + ${1:-20})) windows
  while [ $SECONDS -lt $deadline ]; do
    main=$(e2e_program_windows | awk '$2 ~ /^Keyrova/ && $0 !~ /^[0-9]+ Keyrova$/ { print $1; exit }')
    [ -n "$main" ] && return 0
    windows=$(e2e_program_windows | cut -d' ' -f2- | paste -sd'|')
    if ! kill -0 "$E2E_APP" 2> /dev/null; then
      fail "the program ended at its start"
    fi
    sleep 0.05
  done
  fail "no main window within ${1:-20} s (the new start shows: '${windows:-nothing}')"
}

# Answers a course's start message with the space bar once the course's caption is up;
# START_AT is the message's line in the question log.
answer_start_message() { # <course> <log line>
  START_AT=$(e2e_wait_log_exact "message $StartMessage" "$2" 10) \
    || fail "no start message for '${COURSE_ITEM[$1]}' (menus: $(menu_events_since "$2"))"
  e2e_wait_program_window "${COURSE_CAPTION[$1]}" 5 > /dev/null \
    || fail "the caption does not name '${COURSE_CAPTION[$1]}'"
  e2e_wait_program_window '^Keyrova$' 5 > /dev/null || fail "the start message is not on the screen"
  shot "start-$1"
  "$keys" 65
}

# The correct keys a text takes (Shift is no stroke).
strokes_of() { # <text>
  local i n=0 k
  for ((i = 0; i < ${#1}; i++)); do
    for k in $("$CHAR_KEYS" "${1:i:1}"); do
      [[ $k =~ ^[0-9]+$ ]] && n=$((n + 1))
    done
  done
  echo "$n"
}

# The pass has ended: the result window, the no-miss message or the graph is up.
pass_ended() { # <log line>
  e2e_program_windows | cut -d' ' -f2- | grep -qE "^($ResultTitle|Keyrova    Ken)\$" \
    || [ -n "$(e2e_log_since "message $NoMiss" "$1")" ]
}

# Types a speed course line by line as each is drawn, optionally with one miss on the first
# character, until the pass ends; no key may reach the menus meanwhile. Follows
# answer_start_message (START_AT). Sets LOG_AT to the log line of the last question line
# typed and STROKES to the correct keys typed.
type_speed_course() { # <course> <log line> [miss]
  local at=$START_AT hit text miss=${3:-} deadline events
  STROKES=0
  hit=$(e2e_wait_log_first '^question ' "$at" 10) \
    || fail "'${COURSE_ITEM[$1]}' drew no question (menus: '$(menu_events_since "$START_AT")')"
  while :; do
    at=${hit%%:*}
    text=${hit#*:question }
    if [ -n "$miss" ]; then
      "$keys" "$(wrong_key_for "${text:0:1}")" sleep:50
      miss=
    fi
    e2e_type "$CHAR_KEYS" "$text" 30
    STROKES=$((STROKES + $(strokes_of "$text")))
    # The next line is drawn, or the pass ends.
    deadline=$((SECONDS + 10))
    while :; do
      hit=$(tail -n +"$((at + 1))" "$KEYROVA_QUESTION_LOG" | grep -n -m 1 '^question ' || true)
      if [ -n "$hit" ]; then
        hit="$((at + ${hit%%:*})):${hit#*:}"
        break
      fi
      pass_ended "$at" && break 2
      if [ $SECONDS -ge $deadline ]; then
        events=$(menu_events_since "$START_AT")
        [ -z "$events" ] || fail "keys typed in '${COURSE_ITEM[$1]}' went to the menu bar ('$events'): the course went no further after $STROKES keys"
        fail "'${COURSE_ITEM[$1]}' neither drew a next line nor ended after $STROKES keys"
      fi
      sleep 0.05
    done
  done
  LOG_AT=$at
  events=$(menu_events_since "$START_AT")
  [ -z "$events" ] || fail "while '${COURSE_ITEM[$1]}' was typed, keys went to the menu bar: '$events'"
}

# Opens a course from a closed menu bar and answers its start message.
start_course() { # <course>
  local at
  at=$(e2e_log_lines)
  send ${COURSE_KEYS[$1]}
  answer_start_message "$1" "$at"
  COURSE_AT=$at
}

# After a pass without a miss: the result window when the speed is a new best (required for a
# course's first trial), the no-miss message and the graph, each closed with the key given;
# `before_graph_closes` runs while the graph is up. Then the checks of the menu shown again.
finish_clean_course() { # <course> <close key> <required|optional> <log line>
  local deadline=$((SECONDS + 10)) result= before
  while :; do
    if e2e_program_windows | grep -qF "$ResultTitle"; then result=1; break; fi
    [ -n "$(e2e_log_since "message $NoMiss" "$4")" ] && break
    [ $SECONDS -ge $deadline ] \
      && fail "'${COURSE_ITEM[$1]}' did not end after its last key (menus: '$(menu_events_since "$4")')"
    sleep 0.05
  done
  if [ -n "$result" ]; then
    shot "result-$1"
    "$keys" "$2"
    e2e_wait_program_window_gone "$ResultTitle" || fail "the result window did not close"
  elif [ "$3" = required ]; then
    fail "no result window after the first trial of '${COURSE_ITEM[$1]}'"
  fi
  e2e_wait_log_exact "message $NoMiss" "$4" 10 > /dev/null || fail "no message '$NoMiss'"
  e2e_wait_program_window '^Keyrova$' 5 > /dev/null || fail "the no-miss message is not on the screen"
  shot "no-miss-$1"
  "$keys" "$2"
  e2e_wait_program_window '^Keyrova    Ken' 10 > /dev/null || fail "no progress graph after '${COURSE_ITEM[$1]}'"
  shot "graph-$1"
  before=$(e2e_log_lines)
  "${before_graph_closes:-true}"
  "$keys" "$2"
  e2e_wait_program_window_gone '^Keyrova    Ken' || fail "the progress graph did not close"
  expect_record "$1" 0
  check_reopened_menu "$1" "$before"
}

# The trial is the last record of Strok.dat, with its correct keys and misses.
expect_record() { # <course> <misses>
  RECORDS=$((RECORDS + 1))
  e2e_wait_size "$data/Strok.dat" $((RECORDS * 21)) 10 \
    || fail "Strok.dat holds $(($(stat -c %s "$data/Strok.dat") / 21)) records, not $RECORDS, after '${COURSE_ITEM[$1]}'"
  local fields expected
  fields=$(e2e_record_fields "$data/Strok.dat")
  expected="0 ${COURSE_CODE[$1]} ${COURSE_ID[$1]} $STROKES $2"
  [ "$fields" = "$expected" ] \
    || fail "'${COURSE_ITEM[$1]}' is recorded as '$fields', not '$expected' (member, course code, course, correct keys, misses)"
}

# A failure that does not stop the day: it is named at the end.
SOFT_FAILS=0
soft_fail() {
  SOFT_FAILS=$((SOFT_FAILS + 1))
  echo "FAIL: $*" >&2
  grep -qxF "step $STEP: $*" "$E2E_ROOT/failures" || echo "step $STEP: $*" >> "$E2E_ROOT/failures"
  e2e_screenshot "$E2E_ROOT/$(printf %02d "$STEP_NO")-$STEP-failure-$SOFT_FAILS.png"
  shot "FAILED-$SOFT_FAILS"
}

# The course's menu is open again with its item highlighted, and still so after a whole
# interval of the focus watch (what its first run shows has been handled then); no notice of
# another application came up since the course ended; the program shows no window but the
# main window.
check_reopened_menu() { # <course> <log line>
  local top=${COURSE_TOP[$1]} menu=${COURSE_MENU[$1]} item=${COURSE_ITEM[$1]} shown now others tick
  shown=$(e2e_wait_log_exact "menu-shown $menu" "$2" 10) \
    || fail "the menu '$menu' of '$item' did not open again"
  e2e_wait_log_exact "menu-highlight $menu > $item" "$2" 5 > /dev/null \
    || fail "the menu '$menu' opened again without '$item' highlighted (it highlights '$(last_highlight "$menu" "$2")')"
  tick=$(e2e_wait_log_first '^focus-watch ' "$shown" 5) || fail "the focus watch did not run"
  e2e_wait_log_first '^focus-watch ' "${tick%%:*}" 5 > /dev/null || fail "the focus watch did not run again"
  shot "menu-again-$1"
  if [ "$top" != "$menu" ]; then
    [ "$(menu_state "$menu" "$2")" = shown ] \
      || fail "the menu opened again with '$item' highlighted, then its submenu '$menu' closed by itself and '$top' highlights '$(last_highlight "$top" "$2")'"
    now=$(last_highlight "$top" "$2")
    [ "$now" = "$menu" ] || fail "the menu opened again with '$menu' highlighted in '$top', then '$now'"
  fi
  now=$(last_highlight "$menu" "$2")
  [ "$now" = "$item" ] || fail "the menu opened again with '$item' highlighted, then highlighted '$now'"
  [ "$(menu_state "$menu" "$2")" = shown ] || fail "the menu of '$item' closed by itself"
  if [ -n "$(e2e_log_since "notice shown" "$2")" ]; then
    soft_fail "the notice of another application appeared while the menu of '$item' was open again"
  fi
  others=$(e2e_program_windows | awk -v main="$main" '$1 != main' | cut -d' ' -f2- | paste -sd'|')
  [ -z "$others" ] || fail "a window was left behind after '$item': '$others'"
  TOP_POPUP=$(e2e_menu_popups | sort -n -k2 | head -n 1 | cut -d' ' -f2-)
  COURSE=$1
}

# The member practises this course set: ｵﾌﾟｼｮﾝ -> 練習（ローマ字、かな、英字）の指定 -> the set, OK.
# The kana set offers another home position, once: いいえ.
choose_course_set() {
  [ "$SET" != romaji ] || return 0
  close_menus
  send "64+,32,64-!" 36
  e2e_wait_program_window 'ローマ字練習か' 10 > /dev/null || fail "no course-set dialog"
  # Up, Up reaches the top choice, 英字, from wherever the current set is.
  if [ "$SET" = alphabet ]; then
    "$keys" 111 111 65 36 # 英字, OK
  else
    "$keys" 111 111 116 65 36 # かな, OK
    local deadline=$((SECONDS + 10))
    while e2e_program_windows | grep -q 'ローマ字練習か'; do
      if e2e_program_windows | grep -q '作 者 か ら の'; then
        "$keys" 57 # いいえ(N)
        e2e_wait_program_window_gone '作 者 か ら の' || fail "the home-position offer did not close"
      fi
      [ $SECONDS -ge $deadline ] && fail "the course-set dialog did not close"
      sleep 0.05
    done
  fi
  e2e_wait_program_window_gone 'ローマ字練習か' || fail "the course-set dialog did not close"
  e2e_wait_program_window "$SET_WORD" 10 > /dev/null || fail "the main window does not show the set '$SET_WORD'"
}

# --- The steps ---------------------------------------------------------------------------------

step_first_run() {
  start_program
  e2e_wait_program_window 'お名前の登録' 20 > /dev/null || fail "no name dialog at the first start"
  shot name
  xdotool type --delay 30 "Ken"
  "$keys" 36
  e2e_wait_program_window '利用者名登録' 10 > /dev/null || fail "the name was not confirmed"
  "$keys" 36
  wait_main_window
  choose_course_set
  shot main
  RECORDS=0 COURSE=
  save_state
}

# Position learning with a miss on its first key: two finger-move passes, where each key top
# shows once the fingers have moved, and a space-bar pass over the drawn line; then the
# review of the missed character in both phases, and the course's menu again.
step_position_course() {
  close_menus
  local at
  at=$(e2e_log_lines)
  send ${COURSE_KEYS[position]}
  answer_start_message position "$at"
  local from=$at hit line missed=
  at=$START_AT
  if [ "$SET" = romaji ]; then
    # The known text typed through both finger-move passes, the first あ missed once.
    e2e_wait_log_first '^key .' "$at" 10 > /dev/null || fail "no key top in the position course"
    "$keys" "$(wrong_key_for あ)" sleep:50
    e2e_type romaji_keys "$AGyou$AGyou" 30
    hit=$(e2e_wait_log_first '^question ' "$at" 20) || fail "no line drawn for the space-bar pass"
    at=$((${hit%%:*} - 1))
    missed=1
  fi
  while :; do
    hit=$(e2e_wait_log_first '^(key .+|question .+|message 位置の練習が終わりました。.*|menu-shown .+)$' "$at" 15) \
      || fail "the position course stopped: no key top, line or menu (menus: '$(menu_events_since "$from")')"
    at=${hit%%:*}
    line=${hit#*:}
    case $line in
      key\ *)
        line=${line#key }
        if [ -z "$missed" ]; then
          "$keys" "$(wrong_key_for "$line")"
          missed=1
          # The wrong key's release starts the fingers again: the same key top once more.
          hit=$(e2e_wait_log_first '^key .' "$at" 10) || fail "no key top after the miss"
          at=${hit%%:*}
        fi
        "$keys" $("$CHAR_KEYS" "$line")
        ;;
      question\ *) e2e_type "$CHAR_KEYS" "${line#question }" 30 ;;
      message\ *) # the course's summary
        e2e_wait_program_window '^Keyrova$' 5 > /dev/null || fail "the summary is not on the screen"
        shot "position-summary"
        "$keys" 36
        ;;
      menu-shown\ *) break ;;
    esac
  done
  check_reopened_menu position "$from"
  save_state
}

# A speed course with a miss: the result window and the graph closed with the space bar, the
# review of the missed character, and the course's menu again.
step_speed_course_with_misses() {
  close_menus
  start_course A
  type_speed_course A "$COURSE_AT" miss
  e2e_wait_program_window "$ResultTitle" 10 > /dev/null || fail "no result window for the first trial"
  shot result
  "$keys" 65
  e2e_wait_program_window_gone "$ResultTitle" || fail "the space bar did not close the result window"
  e2e_wait_program_window '^Keyrova    Ken' 10 > /dev/null || fail "no progress graph"
  shot graph
  "$keys" 65
  e2e_wait_program_window_gone '^Keyrova    Ken' || fail "the space bar did not close the graph"
  expect_record A 1
  local hit at=$LOG_AT
  hit=$(e2e_wait_log_first '^question ' "$at" 10) || fail "no review of the missed character"
  shot review
  e2e_type "$CHAR_KEYS" "${hit#*:question }" 30
  check_reopened_menu A "$at"
  save_state
}

# Enter on the menu opened again repeats the course; it is typed without a miss and its
# windows are closed with Enter.
step_enter_repeats() {
  local at
  at=$(e2e_log_lines)
  "$keys" 36
  answer_start_message "$COURSE" "$at"
  type_speed_course "$COURSE" "$at"
  finish_clean_course "$COURSE" 36 optional "$at"
  save_state
}

# Esc closes the menu; Alt, the letter and the arrow keys start another course.
step_keys_start_another() {
  close_menus
  shot menus-closed
  start_course B
  type_speed_course B "$COURSE_AT"
  finish_clean_course B 36 "$([ "$SET" = romaji ] && echo optional || echo required)" "$COURSE_AT"
  save_state
}

# Moves the pointer over an item of an open menu and waits until the menu highlights it.
hover_item() { # <popup "x y w h"> <index> <items> <menu> <item>
  local x y w h at
  read -r x y w h <<< "$1"
  at=$(e2e_log_lines)
  xdotool mousemove $((x + w / 3)) $((y + h * (2 * $2 + 1) / (2 * $3)))
  e2e_wait_log_exact "menu-highlight $4 > $5" "$at" 5 > /dev/null \
    || fail "the pointer over '$5' did not highlight it (it highlights '$(last_highlight "$4" "$at")')"
}

# Esc closes the menu; the mouse opens the menu on the bar and clicks a course.
step_click_starts_another() {
  [ -n "$TOP_POPUP" ] || fail "no menu was open to find the menu bar's item"
  close_menus
  local x y w h at course=$CLICK_COURSE popup
  read -r x y w h <<< "$TOP_POPUP"
  at=$(e2e_log_lines)
  xdotool mousemove $((x + 12)) $((y - 8)) click 1
  e2e_wait_log_exact "menu-shown ${COURSE_TOP[$course]}" "$at" 5 > /dev/null \
    || fail "a click on '${COURSE_TOP[$course]}' in the menu bar did not open it"
  popup=$(e2e_menu_popups | sort -n -k2 | head -n 1 | cut -d' ' -f2-)
  if [ -n "$CLICK_SUBITEM" ]; then
    hover_item "$popup" "$CLICK_ITEM" "$CLICK_ITEMS" "${COURSE_TOP[$course]}" "${COURSE_MENU[$course]}"
    e2e_wait_log_exact "menu-shown ${COURSE_MENU[$course]}" "$at" 5 > /dev/null \
      || fail "the submenu '${COURSE_MENU[$course]}' did not open under the pointer"
    popup=$(e2e_menu_popups | sort -n -k2 | tail -n 1 | cut -d' ' -f2-)
    hover_item "$popup" "$CLICK_SUBITEM" "$CLICK_SUBITEMS" "${COURSE_MENU[$course]}" "${COURSE_ITEM[$course]}"
  else
    hover_item "$popup" "$CLICK_ITEM" "$CLICK_ITEMS" "${COURSE_MENU[$course]}" "${COURSE_ITEM[$course]}"
  fi
  shot hover
  xdotool click 1
  answer_start_message "$course" "$at"
  type_speed_course "$course" "$at"
  finish_clean_course "$course" 65 optional "$at"
  save_state
}

# The pointer rests elsewhere over the main window while the graph closes: the menu opened
# again keeps the course highlighted, and Enter repeats the course.
pointer_elsewhere() {
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$main")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  xdotool mousemove $((x + 30)) $((y + h - 30))
}
step_pointer_elsewhere() {
  local at
  at=$(e2e_log_lines)
  "$keys" 36
  answer_start_message "$COURSE" "$at"
  type_speed_course "$COURSE" "$at"
  before_graph_closes=pointer_elsewhere finish_clean_course "$COURSE" 36 optional "$at"
  shot pointer-elsewhere
  at=$(e2e_log_lines)
  "$keys" 36
  e2e_wait_log_exact "message $StartMessage" "$at" 5 > /dev/null \
    || fail "with the pointer resting elsewhere over the window, Enter on the menu opened again did not repeat '${COURSE_ITEM[$COURSE]}' (the menus after Enter: '$(e2e_log_since menu "$at" | paste -sd'|')')"
  answer_start_message "$COURSE" "$at"
  type_speed_course "$COURSE" "$at"
  finish_clean_course "$COURSE" 36 optional "$at"
  save_state
}

# A settings dialog whose key path opens the course's menu again; then Esc, and the keys
# start another course.
step_settings_dialog() {
  close_menus
  local at course=$COURSE
  at=$(e2e_log_lines)
  send $SETTINGS_KEYS
  e2e_wait_program_window "$SETTINGS_TITLE" 10 > /dev/null || fail "no dialog '$SETTINGS_TITLE'"
  shot dialog
  "$keys" "$SETTINGS_CLOSE"
  e2e_wait_program_window_gone "$SETTINGS_TITLE" || fail "the dialog '$SETTINGS_TITLE' did not close"
  check_reopened_menu "$course" "$at"
  close_menus
  start_course B
  type_speed_course B "$COURSE_AT"
  finish_clean_course B 36 optional "$COURSE_AT"
  save_state
}

# SIGTERM while a window of the program is up ends the program, with no window left.
terminate_here() { # <what is showing>
  local pid=$E2E_APP
  shot "before-sigterm"
  kill -s TERM "$pid"
  if ! e2e_wait_exit_of "$pid" 10 2> /dev/null; then
    local windows new
    windows=$(e2e_program_windows | cut -d' ' -f2- | paste -sd'|')
    shot "after-sigterm"
    # What a new start shows while this copy runs on.
    start_program
    e2e_wait_windows 1 10 2> /dev/null || true
    new=$(e2e_program_windows | cut -d' ' -f2- | paste -sd'|')
    shot "new-start"
    fail "SIGTERM at $1 did not end the program within 10 s (its windows: '${windows:-none}'); a new start shows '${new:-nothing}'"
  fi
  [ "$E2E_STATUS" = 0 ] || fail "SIGTERM at $1 ended the program with status $E2E_STATUS"
  E2E_APP=
}

step_sigterm_at_no_miss_message() {
  local at
  at=$(e2e_log_lines)
  "$keys" 36
  answer_start_message "$COURSE" "$at"
  type_speed_course "$COURSE" "$at"
  local deadline=$((SECONDS + 10))
  while [ -z "$(e2e_log_since "message $NoMiss" "$at")" ]; do
    if e2e_program_windows | grep -qF "$ResultTitle"; then
      "$keys" 65
      e2e_wait_program_window_gone "$ResultTitle" || fail "the result window did not close"
    fi
    [ $SECONDS -ge $deadline ] && fail "no message '$NoMiss'"
    sleep 0.05
  done
  e2e_wait_program_window '^Keyrova$' 5 > /dev/null || fail "the no-miss message is not on the screen"
  terminate_here "the no-miss message"
  RECORDS=$(($(stat -c %s "$data/Strok.dat") / 21))
  save_state
}

# The next start works: the main window, not a message that the program runs already.
step_next_start_then_sigterm_at_result_window() {
  start_program
  wait_main_window
  shot main
  start_course Z
  type_speed_course Z "$COURSE_AT"
  e2e_wait_program_window "$ResultTitle" 10 > /dev/null || fail "no result window for the first trial of '${COURSE_ITEM[Z]}'"
  terminate_here "the result window"
  save_state
}

step_next_start_and_end() {
  start_program
  wait_main_window
  shot main
  e2e_open_menu 64+ 53 64- # 終了(&X)
  "$keys" 26               # 終了(&E)
  e2e_wait_exit_of "$E2E_APP" 10 || fail "the end menu did not end the program"
  [ "$E2E_STATUS" = 0 ] || fail "the end menu ended the program with status $E2E_STATUS"
  E2E_APP=
  save_state
}

# --- The runner --------------------------------------------------------------------------------

# Ends every copy of the program this day started: SIGTERM, which saves the settings (the
# course set among them), and SIGKILL for a copy still running after 5 s.
end_programs() {
  local pid
  for pid in $(cat "$E2E_ROOT/pids" 2> /dev/null); do
    [ -s "$E2E_ROOT/exit.$pid" ] || kill -s TERM "$pid" 2> /dev/null || true
  done
  for pid in $(cat "$E2E_ROOT/pids" 2> /dev/null); do
    e2e_wait_exit_of "$pid" 5 2> /dev/null || kill -s KILL "$pid" 2> /dev/null || true
    e2e_wait_exit_of "$pid" 10 2> /dev/null || true
  done
  E2E_APP=
}

# After a failed step: the program starts again from its data, and for a step that needs
# the program running, course A is typed so that its menu is open again.
recover() { # <running|stopped>
  end_programs
  save_state
  [ "$1" = running ] || return 0
  (
    RECORDS=$(($(stat -c %s "$data/Strok.dat" 2> /dev/null || echo 0) / 21))
    start_program
    wait_main_window
    choose_course_set
    start_course A
    type_speed_course A "$COURSE_AT"
    finish_clean_course A 36 optional "$COURSE_AT"
    save_state
  ) 2>> "$E2E_ROOT/recovery.err" || { echo "recovery after step $STEP: $(grep '^FAIL' "$E2E_ROOT/recovery.err" | tail -n 1)" >> "$E2E_ROOT/failures"; return 1; }
  source "$E2E_ROOT/state"
}

run_step() { # <name> <running|stopped: what the step needs> <function>
  STEP=$1
  STEP_NO=$((STEP_NO + 1))
  local err=$E2E_ROOT/step-$STEP_NO.err started=$SECONDS
  echo "---- step $STEP" >> "$E2E_ROOT/app.log"
  echo "---- step $STEP" >> "$KEYROVA_QUESTION_LOG"
  if [ -n "${E2E_DAY_STEPS:-}" ] && [ "$STEP" != first-run ] && ! [[ " $E2E_DAY_STEPS " == *" $STEP "* ]]; then
    NEEDS_RECOVERY=1 # the next step chosen starts from a new start
    return
  fi
  if [ -n "$GIVEN_UP" ]; then
    echo "step $STEP: not run (the program could not be started again)" >> "$E2E_ROOT/failures"
    return
  fi
  if [ -n "$NEEDS_RECOVERY" ]; then
    NEEDS_RECOVERY=
    if ! recover "$2"; then
      GIVEN_UP=1
      echo "step $STEP: not run (the program could not be started again)" >> "$E2E_ROOT/failures"
      return
    fi
  fi
  local log_at
  log_at=$(e2e_log_lines)
  if ( "$3" ) 2> "$err"; then
    source "$E2E_ROOT/state"
    echo "learner's day ($SET, $WM): step $STEP passed ($((SECONDS - started)) s)"
  else
    local reason
    reason=$(grep '^FAIL: ' "$err" | tail -n 1 | cut -c7- || true)
    echo "step $STEP: ${reason:-it failed}" >> "$E2E_ROOT/failures"
    e2e_screenshot "$E2E_ROOT/$(printf %02d "$STEP_NO")-$STEP-failure.png"
    [ -n "${E2E_SHOTS:-}" ] && cp "$E2E_ROOT/$(printf %02d "$STEP_NO")-$STEP-failure.png" \
      "$E2E_SHOTS/day-$SET-$WM-$(printf %02d "$STEP_NO")-$STEP-FAILED.png"
    echo "learner's day ($SET, $WM): step $STEP FAILED: $reason" >&2
    NEEDS_RECOVERY=1
  fi
  grep -v '^FAIL: ' "$err" >&2 || true
  # No notice of another application at any time of the day.
  if [ -n "$(e2e_log_since "notice shown" "$log_at")" ] \
    && ! grep -q "^step $STEP: the notice of another application" "$E2E_ROOT/failures"; then
    echo "step $STEP: the notice of another application appeared" >> "$E2E_ROOT/failures"
  fi
}

learners_day() { # <set> <window manager>
  WM=$2
  E2E_WM=$WM
  e2e_setup "$build"
  trap 'status=$?; set +e; end_programs; (exit $status); e2e_teardown' EXIT
  echo "learner's day ($1, $WM) in $E2E_ROOT"
  export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
  data=$E2E_RECORDS
  : > "$E2E_ROOT/pids"
  : > "$E2E_ROOT/failures"
  use_course_set "$1"
  STEP_NO=0 NEEDS_RECOVERY= GIVEN_UP= E2E_APP= main= COURSE= RECORDS=0 TOP_POPUP=
  local started=$SECONDS
  run_step first-run stopped step_first_run
  run_step position-course running step_position_course
  run_step speed-course-with-a-miss running step_speed_course_with_misses
  run_step enter-repeats-the-course running step_enter_repeats
  run_step esc-then-keys-start-another running step_keys_start_another
  run_step esc-then-mouse-starts-another running step_click_starts_another
  run_step pointer-elsewhere-keeps-the-highlight running step_pointer_elsewhere
  run_step settings-dialog-opens-the-menu-again running step_settings_dialog
  run_step sigterm-at-the-no-miss-message running step_sigterm_at_no_miss_message
  run_step next-start-then-sigterm-at-the-result-window stopped step_next_start_then_sigterm_at_result_window
  run_step next-start-and-the-end-menu stopped step_next_start_and_end
  if [ -s "$E2E_ROOT/failures" ]; then
    echo "learner's day ($SET, $WM): FAILED after $((SECONDS - started)) s:" >&2
    sed 's/^/  /' "$E2E_ROOT/failures" >&2
    exit 1
  fi
  echo "learner's day ($SET, $WM): passed in $((SECONDS - started)) s"
}

# Each day in a subshell of its own, with errexit (a failed set-up ends it at once).
status=0
set +e
for wm in $wms; do
  for set in $sets; do
    (
      set -e
      learners_day "$set" "$wm"
    )
    [ $? -eq 0 ] || status=1
  done
done
exit $status
