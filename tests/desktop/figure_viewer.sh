#!/usr/bin/env bash
# The figure viewer on a real desktop: its whole window is exactly W x H from the first figure of
# a session on, it opens with its frame at the desktop's top-left corner, and after a close, a
# screen switch or a failed load the next figure opens where the pupil last dragged it.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start_tutorial "$program" "$tree"
open_exercise 1 1

viewer=""
viewer_shown() { viewer=$(xdotool search --onlyvisible --name "^РИСУНОК " 2>/dev/null | head -n1); [ -n "$viewer" ]; }
# Presses the figure button at X, Y until the viewer shows: a busy desktop may lose a click, and
# pressing a figure's button again shows the same figure in the same place.
show_figure() {
  local try
  for try in 1 2 3 4; do
    press_on "$exercise_screen" "$1" "$2"
    within "$late_click" viewer_shown && return 0
  done
  return 1
}
framed_as() { [ "$(frame_of "$viewer")" = "$1" ]; }

# What happens before each figure.
nothing() { :; }
close_box() {
  local x y w h; read -r x y w h <<<"$(frame_of "$viewer")"
  xdotool mousemove $((x + w - 10)) $((y + 10)) click 1
  within "$patience" eval '! viewer_shown' || fail "the close box did not hide the viewer"
}
# Drags the viewer by its caption far to the right and down; where it lands is where the next
# figures must open. Window managers differ in where a drag starts (at the press or at the first
# motion), so only a long way is asked for.
dragged=""
drag_by_caption() {
  local x y w h nx ny
  read -r x y w h <<<"$(frame_of "$viewer")"
  # Clear of the screen's figure buttons.
  xdotool mousemove $((x + 100)) $((y + 10)) mousedown 1 sleep 0.2 mousemove $((x + 300)) $((y + 60)) sleep 0.2 \
    mousemove $((x + 720)) $((y + 160)) sleep 0.2 mouseup 1
  moved_far() { read -r nx ny _ <<<"$(frame_of "$viewer")"; [ $((nx - x)) -ge 300 ] && [ $((ny - y)) -ge 80 ]; }
  within "$patience" moved_far || fail "the viewer was not dragged: $(frame_of "$viewer")"
  read -r nx ny _ <<<"$(frame_of "$viewer")"
  dragged="$nx $ny"
}
leave_screen() {
  switch_screen "$exercise_screen" 728 529 "$chooser"
  within "$patience" eval '! viewer_shown' || fail "leaving the screen left the viewer shown"
  choose_exercise 1 1
}
failed_load() {
  rm "$work/tree/doc/upr/upr1/picture/pic012.JPG"
  press_on "$exercise_screen" 196 320
  within "$patience" shown "Келмора DELPHI" || fail "no error box for a missing figure"
  press_keys_in "Келмора DELPHI" Return
  within "$patience" hidden "Келмора DELPHI" || fail "the error box stays"
  ! viewer_shown || fail "the viewer is shown after a failed load"
}

# before each figure | figure button (client x, y) | expected frame: where (the desktop's corner
# or where it was dragged), width, height
cases=(
  "nothing         148 400 corner  621 470"
  "close_box       100 320 corner  600 482"
  "drag_by_caption 100 320 dragged 600 482"
  "nothing         100 360 dragged 474 414"
  "leave_screen    196 360 dragged 449 396"
  "failed_load     148 400 dragged 621 470"
)
for row in "${cases[@]}"; do
  read -r step bx by where w h <<<"$row"
  $step
  [ "$step" = drag_by_caption ] && continue
  if [ "$where" = corner ]; then x=0 y=0; else read -r x y <<<"$dragged"; fi
  show_figure "$bx" "$by" || fail "after $step: no viewer"
  within "$patience" framed_as "$x $y $w $h" || fail "after $step: viewer framed at $(frame_of "$viewer"), not $x $y $w $h"
  echo "ok: after $step the viewer is framed at $x $y, $w x $h"
done
