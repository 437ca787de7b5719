#!/usr/bin/env bash
# Two figures in a row on a real desktop: while the second is shown in the open viewer, the
# program rests. It asks the window manager once to put each window in front and takes its
# answer, instead of alternating the activation between the viewer and the screen, which keeps
# both programs busy and the pointer frozen.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start_tutorial "$program" "$tree"
open_exercise 2 11

viewer_shown() { shown "$1" && frame_of "$(window_of "$1")" >/dev/null; }
press_on "$exercise_screen" 100 320  # "Рисунок 1"
within 30 viewer_shown "РИСУНОК 1. Вид окна программы во время работы" || fail "no first figure"
press_on "$exercise_screen" 196 320  # "Рисунок 2", while the viewer shows the first
within 30 viewer_shown "РИСУНОК 2. Окно формы. Расположение компонентов" || fail "no second figure"
sleep 1

# Over a fixed stretch of idle time, the changes of the active window as the window manager
# announces them, and the processor time the program spends (clock ticks, user and system).
ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
idle_seconds=5
xprop -root -spy _NET_ACTIVE_WINDOW >"$work/active.txt" 2>/dev/null &
spy=$!
pids+=($spy)
sleep 0.5
before=$(ticks)
sleep "$idle_seconds"
spent=$(($(ticks) - before))
kill "$spy"
changes=$(($(wc -l <"$work/active.txt") - 1))  # the spy prints the value it starts with
# A loop of activations changes the active window hundreds of times a second and costs the
# program more than half a processor. The idle program, a debug build with sanitizers and
# animated decorations, costs a few per cent: the ceiling of a third of a processor lies far
# from both, so that a busy machine does not matter.
[ "$changes" -le 2 ] || fail "the active window changed $changes times in $idle_seconds s without the pupil"
hz=$(getconf CLK_TCK)
[ "$spent" -le $((hz * idle_seconds / 3)) ] ||
  fail "the program spent $spent clock ticks of $((hz * idle_seconds)) while it should rest"
echo "ok: with the second figure open the program rests ($changes activations, $spent of $((hz * idle_seconds)) ticks)"
