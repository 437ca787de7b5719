#!/usr/bin/env bash
# Instructions that Qt's layout once never finished, each written here by a few lines in place
# of exercise 2:11's: twenty tables nested in each other, and 4,000 paragraphs 22 inches apart.
# The exercise screen shows them and still answers a click: "УПРАЖНЕНИЯ" leads back to the
# chooser.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"

nested_tables() {
  local d
  printf '{\\rtf1\\ansi\\trowd\\cellx5000\n'
  for ((d = 20; d >= 2; d--)); do
    printf '\\pard\\intbl\\itap%d level%d\\nestcell{\\*\\nesttableprops\\trowd\\cellx5000\\nestrow}\n' "$d" "$d"
  done
  printf '\\pard\\intbl\\itap1 level1\\cell\\row\n}'
}
far_apart() {
  local i
  printf '{\\rtf1\\ansi\\sb31680\\sa31680 '
  for ((i = 0; i < 4000; i++)); do printf 'p\\par\n'; done
  printf '}'
}

for make in nested_tables far_apart; do
  rm -rf "$work/tree"
  copy_tree "$tree"
  "$make" >"$work/tree/doc/upr/upr2/upr11.rtf"
  start_tutorial "$program" "$tree"
  open_exercise 2 11
  switch_screen "$exercise_screen" 728 529 "$chooser"
  echo "ok: $make: the exercise screen showed the instructions and answered a click"
  stop_desktop
done
