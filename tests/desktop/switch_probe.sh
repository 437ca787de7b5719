#!/usr/bin/env bash
# No bare desktop between two screens: while "НАЧАТЬ" leads from the start screen to the mode
# menu, shown for the first time, a pixel in the middle of the screens, read about every
# millisecond, never shows the desktop's colour. The start screen stays on the desktop until the
# mode menu is drawn over it.
program=$1 tree=$2 probe=${4:-none}
source "$(dirname "$0")/xenv.sh"
need "$probe" "the test build's pixel_probe"
desktop_colour=ff00ff
start_tutorial "$program" "$tree"
framed_start_screen
read -r cx cy cw ch <<<"$(client_of "$home")"
x=$((cx + cw / 2)) y=$((cy + ch / 2))

"$probe" "$x" "$y" "$desktop_colour" >"$work/probe.txt" &
probe_pid=$!
pids+=($probe_pid)
within "$patience" grep -q '^ready$' "$work/probe.txt" || fail "the pixel probe did not start"
switch_screen "$start_screen" 740 529 "$mode_menu"
# The switch is complete once the mode menu is drawn at the same place.
sleep 1
kill -TERM "$probe_pid"
within "$patience" grep -q '^last ' "$work/probe.txt" || fail "the pixel probe did not report"
colours=$(grep -v '^ready$' "$work/probe.txt")
read -r first _ <<<"$colours"
last=$(sed -n 's/^last //p' <<<"$colours")
[ "$first" != "$desktop_colour" ] || fail "the pixel showed the desktop before the switch"
[ "$last" != "$desktop_colour" ] || fail "the pixel shows the desktop after the switch"
seen=$(awk -v d="$desktop_colour" '$1 == d { print $2 }' <<<"$colours")
[ -z "$seen" ] || fail "the desktop showed between the two screens in $seen readings of the pixel at $x, $y: $(tr '\n' ' ' <<<"$colours")"
echo "ok: no desktop between the start screen and the mode menu ($(awk '$1 != "last" { n += $2 } END { print n }' <<<"$colours") readings: $(tr '\n' ' ' <<<"$colours"))"
