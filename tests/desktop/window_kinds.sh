#!/usr/bin/env bash
# Window kinds on a real desktop, as the window manager offers them: screens can be closed and
# minimised but not maximised, the figure viewer only closed, the listing viewer has no buttons,
# the boxes can be neither minimised nor maximised and are wide enough for their caption, the
# about box can be neither moved nor minimised; the small windows and boxes are owned by the
# screen below them and have no task-bar entry, and the screens' entry reads the program's title.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start_desktop
box="Келмора DELPHI"
# Without the ding cue the start screen reports it at once, and "Выход" fails with a short error.
copy_tree "$tree"
mv "$work/tree/sound/ding.wav" "$work/ding.wav"
start_program "$program" "$tree"

# Each window as the window manager is told it and offers it: TITLE, its standard TYPE, the
# actions it MUST and MUST NOT offer, and whether it is a small window OWNED by the screen below
# it and kept off the task bar, or a screen with a task-bar entry of its own that reads the
# program's title.
check_kind() {
  local title=$1 type=$2 must=$3 mustnot=$4 owned=$5 win actions a
  # The window is looked up anew on every try: it may not yet be shown, or shown only later. A
  # window manager tells the actions once it has framed the window; one that allows a window
  # nothing may tell none.
  within "$patience" shown "$title" || fail "no window '$title'"
  if ! within "$patience" eval '[ -n "$(actions_of "$(window_of "$title")")" ]'; then
    [ -z "$must" ] || fail "'$title' has no allowed actions"
  fi
  win=$(window_of "$title")
  actions=" $(actions_of "$win") "
  for a in $must; do [[ $actions == *" $a "* ]] || fail "'$title' cannot $a:$actions"; done
  for a in $mustnot; do [[ $actions != *" $a "* ]] || fail "'$title' offers $a:$actions"; done
  xprop -id "$win" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$type\b" ||
    fail "'$title' is not told a window of type $type: $(xprop -id "$win" _NET_WM_WINDOW_TYPE)"
  local state; state=$(xprop -id "$win" _NET_WM_STATE)
  if [ "$owned" = owned ]; then
    xprop -id "$win" WM_TRANSIENT_FOR | grep -q 'window id' || fail "'$title' has no owner"
    [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "'$title' has a task-bar entry of its own: $state"
  else
    [[ $state != *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "'$title' is kept off the task bar"
    xprop -id "$win" _NET_WM_ICON_NAME | grep -q '= "Келмора DELPHI"$' ||
      fail "the task-bar name of '$title' is not the program's title: $(xprop -id "$win" _NET_WM_ICON_NAME)"
  fi
  echo "ok: '$title' ($type, $owned) offers$actions"
}
never="MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE"

within "$patience" shown "$box" || fail "no error box for the missing cue"
check_kind "$box" DIALOG "CLOSE MOVE" "$never" owned
press_keys_in "$box" Return
within "$patience" hidden "$box" || fail "the error box stays"
check_kind "$start_screen" NORMAL "CLOSE MINIMIZE MOVE" "MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE" screen


# "Выход" without its cue: the short error box "No MCI device open."
exit_menu_item "$start_screen" 2
within "$patience" shown "$box" || fail "no short error box"
check_kind "$box" DIALOG "CLOSE MOVE" "$never" owned
# The caption "Келмора DELPHI" in the title bar's bold font, the window icon and the close box.
within "$patience" frame_of "$(window_of "$box")" >/dev/null || fail "the short error box has no frame"
read -r x y w h <<<"$(frame_of "$(window_of "$box")")"
[ "$w" -ge 185 ] || fail "the short error box is $w px wide, too narrow for its caption"
press_keys_in "$box" Return
within "$patience" hidden "$box" || fail "the short error box stays"
mv "$work/ding.wav" "$work/tree/sound/ding.wav"
# The about box has no frame: it can be neither moved nor minimised.
exit_menu_item "$start_screen" 1
within "$patience" shown "О программе" || fail "no about box"
check_kind "О программе" DIALOG "" "MOVE $never" owned
press_keys_in "О программе" Return
within "$patience" hidden "О программе" || fail "the about box stays"

open_exercise 1 1
press_on "$exercise_screen" 148 400
within "$patience" shown "РИСУНОК 5. Окно кода программы" || fail "no figure viewer"
check_kind "РИСУНОК 5. Окно кода программы" UTILITY "CLOSE MOVE" "$never" owned
check_kind "$exercise_screen" NORMAL "CLOSE MINIMIZE MOVE" "MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE" screen
press_on "$exercise_screen" 528 476
within "$patience" shown "Листинг программы" || fail "no listing viewer"
# Openbox keeps a close box on every window with a caption bar, whatever the window asks for.
# The listing viewer asks for none, which other window managers honour.
no_close=CLOSE
[ "$wm" = openbox ] && no_close=""
check_kind "Листинг программы" UTILITY "MOVE" "$no_close $never" owned
xprop -id "$(window_of "Листинг программы")" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x4,' ||
  fail "the listing viewer asks for more than moving: $(xprop -id "$(window_of "Листинг программы")" _MOTIF_WM_HINTS)"
echo "ok: the listing viewer asks the window manager for moving only"
