#!/usr/bin/env bash
# The start screen stays reachable on a desktop too small for it: on 800 x 600, and on
# 1280 x 1024 with the screens drawn at twice their size, its frame lies centred on the work area
# where it fits, and at the work area's top-left corner where it does not, so that its caption
# bar can always be grabbed. On 800 x 600 "НАЧАТЬ" is on the desktop and leads on.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"

# desktop size | scale of the screens
cases=(
  "800x600   1"
  "1280x1024 2"
)
for row in "${cases[@]}"; do
  read -r size scale <<<"$row"
  start_desktop "$size"
  QT_SCALE_FACTOR=$scale start_program "$program" "$tree"
  within "$patience" shown "$start_screen" || fail "$size at scale $scale: no start screen"
  home=$(window_of "$start_screen")
  within "$patience" frame_of "$home" >/dev/null || fail "$size at scale $scale: the start screen has no frame"
  # At a larger scale the frame's place is exact to a pixel of the screens' size.
  placed() {
    local ex ey
    read -r fx fy fw fh <<<"$(frame_of "$home")"
    read -r ex ey <<<"$(centred_frame "$fw" "$fh")"
    [ "$fx" -ge "$ex" ] && [ "$fx" -lt $((ex + scale)) ] && [ "$fy" -ge "$ey" ] && [ "$fy" -lt $((ey + scale)) ]
  }
  within "$patience" placed ||
    fail "$size at scale $scale: the frame $(frame_of "$home") is not where it belongs in the work area $(work_area)"
  read -r ax ay _ <<<"$(work_area)"
  [ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] || fail "$size at scale $scale: the caption bar lies off the work area"
  echo "ok: $size at scale $scale: the frame ${fw}x$fh lies at $fx $fy in the work area $(work_area)"
  if [ "$scale" = 1 ]; then
    switch_screen "$start_screen" 740 529 "$mode_menu"
    echo "ok: $size: НАЧАТЬ led to the mode menu"
  fi
  stop_desktop
done
