#!/usr/bin/env bash
# Where no session bus exists (no DBUS_SESSION_BUS_ADDRESS, nothing at $XDG_RUNTIME_DIR/bus), the
# tutorial starts with its sound and no D-Bus launcher is forked behind it: libdbus would start
# one for the display when SDL's audio start-up asks for the bus.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
start="Среда программирования DELPHI"

# A launcher that tells when it is run, found first by libdbus's search of the PATH.
mkdir -p "$work/bin" "$work/runtime"
chmod 700 "$work/runtime"
printf '#!/bin/sh\necho "$0 $*" >> "%s/launched"\nexit 1\n' "$work" > "$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"

start_desktop
copy_tree "$tree"
(cd "$work/tree" && unset DBUS_SESSION_BUS_ADDRESS && XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:$PATH" \
   QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
within "$patience" shown "$start" || fail "no start screen"
# SDL's audio thread runs once its start-up, which asks for the bus, is over.
within "$patience" sound_started || fail "the sound did not start"
[ ! -e "$work/launched" ] || fail "a D-Bus launcher was run: $(cat "$work/launched")"
echo "ok: the tutorial started its sound and ran no D-Bus launcher"
