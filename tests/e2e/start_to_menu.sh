#!/usr/bin/env bash
# Starts the built tutorial on a private X server with a window manager, as a pupil would see it,
# presses "НАЧАТЬ" and waits for the mode menu. Every wait polls with a time limit.
set -u
program=$1 tree=$2
for tool in Xvfb openbox xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
cp -r "$tree"/. "$work"/

# Poll COMMAND until it succeeds or SECONDS pass.
within() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
within 30 test -s "$work/display" || { echo "FAIL: the X server did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
within 30 xdpyinfo >/dev/null 2>&1 || { echo "FAIL: the X server does not answer"; exit 1; }
openbox >/dev/null 2>&1 &
pids+=($!)

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(window_of "$1")" ]; }
hidden() { [ -z "$(window_of "$1")" ]; }

(cd "$work" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)
start="Среда программирования DELPHI"
menu="Выбор режимов работы программы"
within 90 shown "$start" || { echo "FAIL: no window titled '$start'"; cat "$work/program.log"; exit 1; }
win=$(window_of "$start")
# "НАЧАТЬ" lies in the footer at 704..777 x 521..538 of the client area, below the menu bar.
for y in 548 552 556; do
  xdotool mousemove --window "$win" 740 "$y" click 1
  within 5 shown "$menu" && break
done
within 30 shown "$menu" || { echo "FAIL: the mode menu did not appear"; cat "$work/program.log"; exit 1; }
within 10 hidden "$start" || { echo "FAIL: the start screen is still shown"; exit 1; }
echo "ok: '$start' led to '$menu'"
