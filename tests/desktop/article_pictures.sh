#!/usr/bin/env bash
# An article as a teacher's WordPad writes one, on a real desktop: a list, a table ruled in green
# and a metafile picture (WMF, 1500 x 750 twips, its left half red and its right half blue). In
# the Delphi environment screen's view the picture is drawn at its goal size, 100 x 50 pixels,
# at the text's left edge below the table; the table has its rules: two across, three down, the
# second and third at the cells' right edges (2400 and 4800 twips: 160 and 320 pixels from the
# first); each item of the list has its bullet at the text's left edge and its text at the
# hanging indent (360 twips: 24 pixels).
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"
need import imagemagick
environment="Описание системы программирования DELPHI"
article=$(cd "$(dirname "$0")/../fixtures/rtf" && pwd)/article-list-table-metafile.rtf

# The view's pixels (465 x 321 at 296, 152 below the menu bar), one "x y rrggbb" line each.
view_pixels() {
  local win; win=$(window_of "$environment")
  import -window "$win" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop "465x321+296+$((152 + $(menu_height "$win")))" +repage txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\):.*#\([0-9A-Fa-f]\{6\}\).*/\1 \2 \3/p' | tr 'a-f' 'A-F' >"$1"
}
# Captures into FILE once two captures in a row agree: the drawing has settled.
settled() { view_pixels "$work/previous.txt" && sleep 0.3 && view_pixels "$1" && cmp -s "$work/previous.txt" "$1"; }
# The pixels of COLOUR: "count left top right bottom".
extent_of() {
  awk -v c="$1" '$3 == c { n++; if (n == 1 || $1 < l) l = $1; if (n == 1 || $1 > r) r = $1;
                            if (n == 1 || $2 < t) t = $2; if (n == 1 || $2 > b) b = $2 }
                 END { print n + 0, l + 0, t + 0, r + 0, b + 0 }' "$work/article.txt"
}
# Runs of at least MIN pixels of COLOUR along each row (across) or column (down): where each
# rule lies, adjacent lines taken as one, "at length" for each.
rules() {
  awk -v c="$1" -v along="$2" -v min="$3" '$3 == c { k = (along == "across") ? $2 : $1; n[k]++ }
    END { for (k in n) if (n[k] >= min) print k, n[k] }' "$work/article.txt" | sort -n |
    awk 'NR == 1 || $1 > last + 1 { if (NR > 1) print at, len; at = $1; len = $2 } { last = $1; if ($2 > len) len = $2 }
         END { if (NR) print at, len }'
}

start_desktop
xdotool mousemove 5 1015
copy_tree "$tree"
cp "$article" "$work/tree/doc/topic/sreda/srd01.rtf"
start_program "$program" "$tree"
within 90 shown "$start_screen" || fail "no start screen"
switch_screen "$start_screen" 740 529 "$mode_menu"
switch_screen "$mode_menu" 172 164 "$environment"
press_on "$environment" 66 170  # "Визуальное программирование"
within 60 settled "$work/article.txt" || fail "the article did not settle"

# the picture: 50 x 50 red, and 50 x 50 blue right beside it
read -r red_n red_l red_t red_r red_b <<<"$(extent_of FF0000)"
read -r blue_n blue_l blue_t blue_r blue_b <<<"$(extent_of 0000FF)"
[ "$red_n" -ge 2400 ] && [ "$blue_n" -ge 2400 ] ||
  fail "the metafile picture is not drawn: $red_n red and $blue_n blue pixels, 2500 each expected"
[ $((red_r - red_l + 1)) -eq 50 ] && [ $((red_b - red_t + 1)) -eq 50 ] ||
  fail "the picture's red half is $((red_r - red_l + 1)) x $((red_b - red_t + 1)), not 50 x 50"
[ $((blue_r - blue_l + 1)) -eq 50 ] && [ "$blue_l" -eq $((red_r + 1)) ] && [ "$blue_t" -eq "$red_t" ] &&
  [ "$blue_b" -eq "$red_b" ] ||
  fail "the picture's blue half is at $blue_l,$blue_t-$blue_r,$blue_b, not right of the red at $red_l,$red_t-$red_r,$red_b"
echo "ok: the metafile picture is drawn at 100 x 50 at $red_l,$red_t of the view"

# the table's rules in green: two across, at least the table's 320 pixels long, above the
# picture; three down, 160 and 320 pixels from the first
mapfile -t across < <(rules 008000 across 300)
mapfile -t down < <(rules 008000 down 12)
[ "${#across[@]}" -eq 2 ] || fail "the table has ${#across[@]} rules across, not 2: ${across[*]}"
[ "${#down[@]}" -eq 3 ] || fail "the table has ${#down[@]} rules down, not 3: ${down[*]}"
read -r bottom _ <<<"${across[1]}"
[ "$bottom" -lt "$red_t" ] || fail "the table's bottom rule ($bottom) is not above the picture ($red_t)"
read -r first _ <<<"${down[0]}"
read -r second _ <<<"${down[1]}"
read -r third _ <<<"${down[2]}"
near() { [ $(($1 - $2)) -ge -3 ] && [ $(($1 - $2)) -le 3 ]; }
near $((second - first)) 160 && near $((third - first)) 320 ||
  fail "the table's rules down are at $first, $second, $third: not 160 and 320 apart from the first"
read -r top _ <<<"${across[0]}"
echo "ok: the table is ruled across at $top and $bottom and down at $first, $second, $third of the view"

# the list: the second and third lines of text above the table. In each, the dark pixels' first
# columns are the bullet, and the first column after a gap of 6 or more starts the item's text.
mapfile -t items < <(awk -v top="$top" '
  function hex(s, i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1; return v }
  $2 < top && hex(substr($3, 1, 2)) + hex(substr($3, 3, 2)) + hex(substr($3, 5, 2)) < 384 { xs[$2] = xs[$2] " " $1 }
  END {
    line = 0; inside = 0
    for (y = 0; y < top; y++) {
      if (!(y in xs)) { inside = 0; continue }
      if (!inside) { line++; inside = 1 }
      n = split(xs[y], p, " ")
      for (k = 1; k <= n; k++) column[line, p[k]] = 1
    }
    for (l = 2; l <= 3; l++) {
      bullet = -1; text = -1; last = -1
      for (x = 0; x < 465; x++) {
        if (!((l, x) in column)) continue
        if (bullet < 0) bullet = x
        else if (x - last >= 6) { text = x; break }
        last = x
      }
      print bullet, text
    }
  }' "$work/article.txt")
[ "${#items[@]}" -eq 2 ] || fail "no list of two items above the table"
for i in 0 1; do
  read -r bullet text <<<"${items[$i]}"
  [ "$bullet" -ge $((red_l - 1)) ] && [ "$bullet" -le $((red_l + 3)) ] ||
    fail "item $((i + 1))'s bullet starts at $bullet, not at the text's left edge ($red_l)"
  [ $((text - red_l)) -ge 22 ] && [ $((text - red_l)) -le 27 ] ||
    fail "item $((i + 1))'s text starts at $text, $((text - red_l)) pixels in, not at the hanging indent of 24"
done
echo "ok: the list's bullets are at $red_l and its items' text at the hanging indent: ${items[*]}"
