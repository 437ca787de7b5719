#!/usr/bin/env bash
# Starts the built tutorial on a private X server with a window manager, as a pupil would see it,
# presses "НАЧАТЬ" and waits for the mode menu.
program=$1 tree=$2
source "$(dirname "$0")/../desktop/xenv.sh"
start_desktop
start_program "$program" "$tree"
start="Среда программирования DELPHI"
menu="Выбор режимов работы программы"
within 90 shown "$start" || fail "no window titled '$start'"
win=$(window_of "$start")
# "НАЧАТЬ" lies in the footer at 704..777 x 521..538 of the client area, below the menu bar.
for y in 548 552 556; do
  xdotool mousemove --window "$win" 740 "$y" click 1
  within 5 shown "$menu" && break
done
within 30 shown "$menu" || fail "the mode menu did not appear"
within 10 hidden "$start" || fail "the start screen is still shown"
echo "ok: '$start' led to '$menu'"
