#!/usr/bin/env bash
# `make bench`: the table on a private X server with a window manager, started as the desktop
# tests start theirs (tests/desktop/xenv.sh: Xvfb on the first free display, -displayfd, so that
# runs side by side cannot collide, or on the one KELMORA_DISPLAY names); off-screen where the
# tools for it are missing.
#   bench/desktop.sh BENCH_TABLE BUILD_DIR [bench_table's options]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# In a shell of its own, which leaves with 77 where a tool is missing and stops the X server and
# the window manager when it ends, however it ends.
bash -c '
  source "$1/../tests/desktop/xenv.sh"
  shift
  start_desktop
  wm=$(xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n "s/.*# //p")" _NET_WM_NAME |
       sed -n "s/.*= \"\(.*\)\"/\1/p")
  BENCH_DESKTOP="Xvfb + ${wm,,}" "$@"
' desktop "$here" "$@"
status=$?
[ "$status" = 77 ] || exit "$status"
echo "The windows run off-screen."
exec "$@"
