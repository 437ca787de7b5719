#!/usr/bin/env bash
# The main menu bar as the pupil sees it under openbox: six items, each a bitmap with its caption;
# on the Delphi environment screen its own item drawn in the style's grey, not in black, and not
# highlighted under the mouse; Qt's own options on the command line change nothing; and F10 takes
# the keyboard into the bar.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
need import imagemagick
start="Среда программирования DELPHI"
environment="Описание системы программирования DELPHI"

# The bar's pixels (rows 0 to 18 of the window) as "x y r g b" lines.
bar_pixels() {
  import -window "$1" "$work/shot.png" || fail "no screenshot of window $1"
  convert "$work/shot.png" -crop 792x19+0+0 +repage txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { print $1, $2, $3, $4, $5 }'
}

# One line per item: first and last column, pixels of caption ink (near black), darkest grey.
# Items are runs of columns that differ from the bar colour, apart by 8 columns or more.
items_of() {
  awk '
    { grey = int(($3 * 11 + $4 * 16 + $5 * 5) / 32)
      if ($3 != 212 || $4 != 208 || $5 != 200) { used[$1] = 1; if (!($1 in dark) || grey < dark[$1]) dark[$1] = grey; if (grey < 40) ink[$1]++ }
      if ($1 > last) last = $1 }
    END {
      start = -1
      for (x = 0; x <= last + 8; x++) {
        if (x in used) { if (start < 0) { start = x; inks = 0; darkest = 255 } end = x; inks += ink[x]; if (dark[x] < darkest) darkest = dark[x] }
        else if (start >= 0 && x - end >= 8) { print start, end, inks, darkest; start = -1 }
      }
    }'
}

# Captures the window's bar into FILE once it is drawn: six items on the bar's colour.
bar_drawn() { bar_pixels "$1" >"$2" && [ "$(items_of <"$2" | wc -l)" -eq 6 ]; }
# Captures the window's bar into FILE once two captures in a row agree: drawing has settled.
bar_settled() { bar_pixels "$1" >"$work/previous.txt" && sleep 0.3 && bar_pixels "$1" >"$2" && cmp -s "$work/previous.txt" "$2"; }
# Captures the bar into FILE until it differs from the bar in BEFORE.
bar_changed() { bar_pixels "$1" >"$3" && ! cmp -s "$2" "$3"; }

start_desktop
xdotool mousemove 5 1015
start_program "$program" "$tree"
within "$patience" shown "$start" || fail "no window titled '$start'"
win=$(window_of "$start")
within "$patience" bar_drawn "$win" "$work/plain.txt" || fail "the bar does not show six items: $(items_of <"$work/plain.txt")"
items_of <"$work/plain.txt" >"$work/items.txt"
read -r first_left first_right _ <"$work/items.txt"
[ "$first_left" -lt 16 ] || fail "the first item does not start at the bar's left edge: $first_left"
# Every caption is drawn in black there, beside its bitmap.
while read -r left right inks _; do
  [ "$inks" -gt 10 ] || fail "item at $left..$right has no black caption on the start screen"
done <"$work/items.txt"

# "Среда Delphi" leads to the environment screen, where that item is disabled.
for _ in 1 2 3 4; do
  xdotool mousemove --window "$win" $(((first_left + first_right) / 2)) 9 click 1
  within "$late_click" shown "$environment" && break
done
shown "$environment" || fail "'Среда Delphi' did not lead to '$environment'"
xdotool mousemove 5 1015
env_win=$(window_of "$environment")
within "$patience" bar_drawn "$env_win" "$work/environment.txt" || fail "the bar of '$environment' does not show six items"
within "$patience" bar_settled "$env_win" "$work/environment.txt" || fail "the bar of '$environment' keeps changing"
items_of <"$work/environment.txt" >"$work/env_items.txt"
{ read -r left right inks darkest; read -r next_left next_right next_inks _; } <"$work/env_items.txt"
[ "$inks" -eq 0 ] || fail "the disabled item 'Среда Delphi' is drawn in black ($inks pixels)"
[ "$darkest" -ge 70 ] && [ "$darkest" -le 160 ] || fail "the disabled item's text is not grey: darkest $darkest"
[ "$next_inks" -gt 10 ] || fail "the enabled item 'Object Pascal' is not drawn in black"
echo "ok: disabled item drawn grey (darkest $darkest), enabled items black"

# Under the mouse the disabled item stays as it is.
xdotool mousemove --window "$env_win" $(((left + right) / 2)) 9
sleep 1
bar_pixels "$env_win" >"$work/hovered.txt"
cmp -s "$work/environment.txt" "$work/hovered.txt" || fail "the disabled item changes under the mouse"
xdotool mousemove --window "$env_win" $(((next_left + next_right) / 2)) 9
within "$patience" bar_changed "$env_win" "$work/environment.txt" "$work/hovered.txt" ||
  fail "an enabled item shows no highlight under the mouse"
echo "ok: no highlight on the disabled item, as there is on an enabled one"
kill "$program_pid"
within "$patience" eval '! kill -0 "$program_pid" 2>/dev/null' || { kill -KILL "$program_pid"; fail "the tutorial did not end on SIGTERM"; }

# Qt's own options change nothing: the same bar as without them.
printf '#!/bin/sh\nexec "%s" -reverse -style fusion\n' "$program" >"$work/with-options"
chmod +x "$work/with-options"
xdotool mousemove 5 1015
start_program "$work/with-options" "$tree"
within "$patience" shown "$start" || fail "no window titled '$start' with Qt options"
within "$patience" bar_drawn "$(window_of "$start")" "$work/options.txt" || fail "the bar with Qt options does not show six items"
cmp -s "$work/plain.txt" "$work/options.txt" || fail "'-reverse -style fusion' changed the menu bar"
echo "ok: '-reverse -style fusion' changed nothing"

# F10 takes the keyboard into the menu bar, as on Windows: its first item, "Среда Delphi", is
# chosen with Enter.
press_keys_in "$start" F10 Return
within "$patience" shown "$environment" || fail "F10 and Enter on the start screen did not lead to '$environment'"
echo "ok: F10 opens the menu bar from the keyboard"
