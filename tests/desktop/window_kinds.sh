#!/usr/bin/env bash
# Window kinds on a real desktop, as the window manager offers them: screens can be closed and
# minimised, the figure viewer only closed, the listing viewer has no buttons, the boxes can be
# neither minimised nor maximised and are wide enough for their caption; the small windows are
# owned by the screen below them.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start_desktop
box="Келмора DELPHI"
# Without the ding cue the start screen reports it at once, and "Выход" fails with a short error.
copy_tree "$tree"
mv "$work/tree/sound/ding.wav" "$work/ding.wav"
start_program "$program" "$tree"

# Title | actions it must have | actions it must not have | owned by another window
kinds=()
check_kind() {
  local title=$1 must=$2 mustnot=$3 owned=$4 win actions a
  # The window is looked up anew on every try: it may not yet be shown, or shown only later.
  within 30 eval '[ -n "$(actions_of "$(window_of "$title")")" ]' || fail "'$title' has no allowed actions"
  win=$(window_of "$title")
  actions=" $(actions_of "$win") "
  for a in $must; do [[ $actions == *" $a "* ]] || fail "'$title' cannot $a:$actions"; done
  for a in $mustnot; do [[ $actions != *" $a "* ]] || fail "'$title' offers $a:$actions"; done
  if [ "$owned" = owned ]; then
    xprop -id "$win" WM_TRANSIENT_FOR | grep -q 'window id' || fail "'$title' has no owner"
  fi
  echo "ok: '$title' offers$actions"
}
never="MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE"

within 90 shown "$box" || fail "no error box for the missing cue"
check_kind "$box" "CLOSE MOVE" "$never" owned
press_keys_in "$box" Return
within 30 hidden "$box" || fail "the error box stays"
check_kind "$start_screen" "CLOSE MINIMIZE MOVE" "MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE" free

# "Выход" without its cue: the short error box "No MCI device open."
exit_menu_item "$start_screen" 2
within 30 shown "$box" || fail "no short error box"
check_kind "$box" "CLOSE MOVE" "$never" owned
# The caption "Келмора DELPHI" in the title bar's bold font, the window icon and the close box.
within 30 frame_of "$(window_of "$box")" >/dev/null || fail "the short error box has no frame"
read -r x y w h <<<"$(frame_of "$(window_of "$box")")"
[ "$w" -ge 185 ] || fail "the short error box is $w px wide, too narrow for its caption"
press_keys_in "$box" Return
within 30 hidden "$box" || fail "the short error box stays"
mv "$work/ding.wav" "$work/tree/sound/ding.wav"

open_exercise 1 1
press_on "$exercise_screen" 148 400
within 30 shown "РИСУНОК 5. Окно кода программы" || fail "no figure viewer"
check_kind "РИСУНОК 5. Окно кода программы" "CLOSE MOVE" "$never" owned
press_on "$exercise_screen" 528 476
within 30 shown "Листинг программы" || fail "no listing viewer"
check_kind "Листинг программы" "MOVE" "$never" owned
# The frame's close box is openbox's own: it offers one on every window with a caption bar. The
# listing viewer asks for none, which other window managers honour.
xprop -id "$(window_of "Листинг программы")" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x4,' ||
  fail "the listing viewer asks for more than moving: $(xprop -id "$(window_of "Листинг программы")" _MOTIF_WM_HINTS)"
echo "ok: the listing viewer asks the window manager for moving only"
