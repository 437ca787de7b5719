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
within "$patience" viewer_shown "РИСУНОК 1. Вид окна программы во время работы" || fail "no first figure"
press_on "$exercise_screen" 196 320  # "Рисунок 2", while the viewer shows the first
second="РИСУНОК 2. Окно формы. Расположение компонентов"
within "$patience" viewer_shown "$second" || fail "no second figure"
# The second figure's viewer in front, as the window manager announces it.
active_is() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qi "$(printf '0x%x' "$(window_of "$1")")\$"; }
within "$patience" active_is "$second" || fail "the window manager never put the viewer in front"

# Over five seconds in which the pupil does nothing, what the window manager announces: each
# change of the active window and of the stacking order answers a request of the program. The
# counts are the test, not the time: a loop of activations makes hundreds of changes a second,
# the resting program none, and a busy machine changes neither.
xprop -root -spy _NET_ACTIVE_WINDOW _NET_CLIENT_LIST_STACKING >"$work/announced.txt" 2>/dev/null &
spy=$!
pids+=($spy)
within "$patience" eval '[ "$(wc -l <"$work/announced.txt")" -ge 2 ]' || fail "xprop -spy reports nothing"
idle_seconds=5
sleep "$idle_seconds"
kill "$spy"
# The spy prints each property's value as it starts.
activations=$(($(grep -c '^_NET_ACTIVE_WINDOW' "$work/announced.txt") - 1))
restacks=$(($(grep -c '^_NET_CLIENT_LIST_STACKING' "$work/announced.txt") - 1))
[ "$activations" -le 2 ] || fail "the active window changed $activations times in $idle_seconds s without the pupil"
[ "$restacks" -le 2 ] || fail "the windows were restacked $restacks times in $idle_seconds s without the pupil"
echo "ok: with the second figure open the program rests ($activations activations, $restacks restackings)"
