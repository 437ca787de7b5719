#!/usr/bin/env bash
# The texts of the Delphi environment screen as the pupil sees them on a real desktop: neither the
# welcome text nor a chosen article is drawn selected. The highlight colour is whatever colour the
# pupil's own Ctrl+A brings into the view afterwards; before it, that colour must be all but absent.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
need import imagemagick
environment="Описание системы программирования DELPHI"

# The view's pixels (465 x 321 at 296, 152 below the menu bar) as "count colour" lines.
view_colours() {
  local win; win=$(window_of "$environment")
  import -window "$win" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop "465x321+296+$((152 + $(menu_height "$win")))" +repage -format %c histogram:info:- |
    awk '{ n = $1; sub(":", "", n); print n, $3 }' | sort -k2 >"$1"
}
# Captures into FILE once two captures in a row agree: the drawing has settled.
settled() { view_colours "$work/previous.txt" && sleep 0.3 && view_colours "$1" && cmp -s "$work/previous.txt" "$1"; }

start_desktop
xdotool mousemove 5 1015
start_program "$program" "$tree"
within "$patience" shown "$start_screen" || fail "no start screen"
switch_screen "$start_screen" 740 529 "$mode_menu"
switch_screen "$mode_menu" 172 164 "$environment"
within "$patience" settled "$work/welcome.txt" || fail "the welcome text did not settle"
press_on "$environment" 66 190  # "Элементы интерфейса DELPHI"
within "$patience" settled "$work/article.txt" || fail "the article did not settle"
cmp -s "$work/welcome.txt" "$work/article.txt" && fail "the article did not replace the welcome text"
press_on "$environment" 520 300
press_keys_in "$environment" ctrl+a
within "$patience" settled "$work/all.txt" || fail "the selection did not settle"

# The highlight: the colour that gains most pixels from the article to its whole text selected.
read -r gain highlight < <(join -1 2 -2 2 -a 2 -e 0 -o 1.1,2.1,0 "$work/article.txt" "$work/all.txt" |
  awk '{ print $2 - $1, $3 }' | sort -n | tail -n1)
area=$((465 * 321))
[ "$gain" -gt $((area / 20)) ] ||
  fail "Ctrl+A brought no new colour into the view (gain $gain): the article was already drawn selected"
for shown_text in welcome article; do
  count=$(awk -v c="$highlight" '$2 == c { print $1 }' "$work/$shown_text.txt")
  [ "${count:-0}" -lt $((area / 100)) ] ||
    fail "the $shown_text text is drawn selected: $count pixels in the highlight colour $highlight"
done
echo "ok: neither the welcome text nor the article is drawn selected (highlight $highlight, $gain pixels once selected)"
