#!/usr/bin/env bash
# The keyboard focus at a second showing of the exercise screen: its instructions have it again,
# so Space no longer presses "ЗАПУСК ПРОГРАММЫ", the last button the pupil pressed.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start_tutorial "$program" "$tree"
example="Обработка двумерного массива"
end_example() {
  local win pid
  win=$(window_of "$example")
  pid=$(xprop -id "$win" _NET_WM_PID | sed -n 's/.*= *//p')
  [ -n "$pid" ] && kill "$pid"
  within "$patience" hidden "$example" || fail "the example program did not end"
}
# Space in the exercise screen, as the window manager gives it the focus back.
space_on_exercise() { press_keys_in "$exercise_screen" space; }

open_exercise 2 11
press_on "$exercise_screen" 692 476
within "$patience" shown "$example" || fail "ЗАПУСК ПРОГРАММЫ did not start the example program"
end_example
# The button has the focus now: Space starts the program again.
space_on_exercise
within "$patience" shown "$example" || fail "Space did not reach the button pressed last"
end_example
echo "ok: on the first showing Space presses the button pressed last"

switch_screen "$exercise_screen" 728 529 "$chooser"
choose_exercise 2 11
space_on_exercise
# The program handles its input in order: once the click after the Space has led to the chooser,
# the Space has been handled, and a program it started would be running (the tutorial starts
# it at once and collects it when it ends).
switch_screen "$exercise_screen" 728 529 "$chooser"
started=$(ps --ppid "$program_pid" -o stat=,args= | awk '$1 !~ /^Z/' | grep -c Vostrel)
[ "$started" -eq 0 ] || fail "at the second showing Space started the example program again"
echo "ok: at the second showing the instructions have the focus"
