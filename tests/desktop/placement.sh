#!/usr/bin/env bash
# Placement on a real desktop: the start screen's frame is centred on the desktop's work area,
# every screen that nobody moved lies exactly over it, the about box is centred over the start
# screen and the exit question's frame is centred on the work area.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start_tutorial "$program" "$tree"
framed_start_screen
read -r fx fy fw fh <<<"$(frame_of "$home")"
[ "$fx $fy" = "$(centred_frame "$fw" "$fh")" ] ||
  fail "the start screen's frame $fx $fy ${fw}x$fh is not centred on the work area $(work_area)"
echo "ok: the start screen's frame is centred at $fx $fy"
read -r cx cy cw ch <<<"$(client_of "$home")"

# A tour of switches: from screen, press at client x, y, to the next screen.
tour=(
  "$start_screen|740|529|$mode_menu"
  "$mode_menu|172|300|$chooser"
  "$chooser|740|529|$mode_menu"
  "$mode_menu|172|164|Описание системы программирования DELPHI"
  "Описание системы программирования DELPHI|740|529|$mode_menu"
  "$mode_menu|740|529|$start_screen"
)
for step in "${tour[@]}"; do
  IFS='|' read -r from x y to <<<"$step"
  switch_screen "$from" "$x" "$y" "$to"
  at() { [ "$(client_of "$(window_of "$to")")" = "$cx $cy $cw $ch" ]; }
  within "$patience" at || fail "'$to' lies at $(client_of "$(window_of "$to")"), not over the start screen at $cx $cy"
  echo "ok: '$to' lies over the start screen"
done

exit_menu_item "$start_screen" 1
within "$patience" shown "О программе" || fail "no about box"
about_at() { [ "$(client_of "$(window_of "О программе")" | cut -d' ' -f1-2)" = "$((fx + (fw - 298) / 2)) $((fy + (fh - 213) / 2))" ]; }
within "$patience" about_at || fail "the about box lies at $(client_of "$(window_of "О программе")")"
echo "ok: the about box is centred over the start screen"
press_keys_in "О программе" Return
within "$patience" hidden "О программе" || fail "the about box stays"

exit_menu_item "$start_screen" 2
within "$patience" shown "Confirm" || fail "no exit question"
box=$(window_of "Confirm")
centred() {
  local x y w h; read -r x y w h <<<"$(frame_of "$box")"
  [ -n "$h" ] && [ "$x $y" = "$(centred_frame "$w" "$h")" ]
}
within "$patience" centred || fail "the exit question's frame $(frame_of "$box") is not centred"
echo "ok: the exit question's frame is centred"
press_keys_in "Confirm" Escape
within "$patience" hidden "Confirm" || fail "the exit question stays"
shown "$start_screen" || fail "the start screen went away"
