#!/usr/bin/env bash
# Starts the built tutorial on a private X server with a window manager, as a pupil would see it,
# presses "НАЧАТЬ" and waits for the mode menu.
program=$1 tree=$2
source "$(dirname "$0")/../desktop/xenv.sh"
start_desktop
start_program "$program" "$tree"
within "$patience" shown "$start_screen" || fail "no window titled '$start_screen'"
# "НАЧАТЬ" lies in the footer at 704..777 x 521..538 of the client area, below the menu bar.
switch_screen "$start_screen" 740 529 "$mode_menu"
echo "ok: '$start_screen' led to '$mode_menu'"
