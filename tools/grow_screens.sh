#!/usr/bin/env bash
# Screenshots of the main window of each course set, a speed-up course started, at factors
# 1, 1.5 and 2 (the window resized under a private Xvfb):
#   tools/grow_screens.sh <build dir> <out folder>
# writes <set>-1.png, <set>-1.5.png and <set>-2.png for alphabet, kana and romaji.
source "$(dirname "$0")/../tests/app/e2e_lib.sh"
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
keys=$build/tools/xtest/keyrova-xtest-keys
own_width=586 own_height=390

shoot_set() { # <set>
  E2E_SCREEN=1600x1000x24
  e2e_setup "$build"
  export KEYROVA_QUESTION_LOG=$E2E_ROOT/question.log
  e2e_first_run_ken
  if [ "$1" != romaji ]; then
    e2e_open_menu 64+ 32 64-                         # ｵﾌﾟｼｮﾝ
    "$keys" 36                                       # 練習の指定
    e2e_focus "$(e2e_wait_window 'ローマ字練習か' 10)"
    if [ "$1" = alphabet ]; then "$keys" 111 111 65 36; else "$keys" 111 111 116 65 36; fi
    local offer
    if [ "$1" = kana ] && offer=$(e2e_wait_window '作 者 か ら の' 10); then
      e2e_focus "$offer"
      "$keys" 57 # いいえ(N)
    fi
    e2e_wait_gone 'ローマ字練習か'
    e2e_focus "$main"
  fi
  e2e_open_menu 64+ 39 64-                           # the speed-up menu
  [ "$1" != romaji ] || "$keys" 114                  # romaji: into あいうえお
  "$keys" 36                                         # its first course
  e2e_start_course
  local menu_bar geometry factor width height
  menu_bar=$(($(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x//p') - own_height))
  xdotool windowmove "$main" 0 0 # the enlarged window stays on the screen
  for factor in 1 1.5 2; do
    width=$(awk -v f=$factor -v w=$own_width 'BEGIN { print int(w * f) }')
    height=$(awk -v f=$factor -v h=$own_height 'BEGIN { print int(h * f) + 0 }')
    xdotool windowsize "$main" "$width" $((height + menu_bar))
    sleep 1.5
    e2e_screenshot "$out/$1-$factor.png" "$main"
    # Small files for the docs: 256 colours, which the flat key tops and texts keep.
    convert "$out/$1-$factor.png" -dither None -colors 256 "PNG8:$out/$1-$factor.png"
  done
  kill -s TERM "$E2E_APP"
  e2e_wait_exit 10
}

for set in ${GROW_SETS:-alphabet kana romaji}; do
  (shoot_set "$set") || fail "no screenshots of the $set set"
done
ls -l "$out"
