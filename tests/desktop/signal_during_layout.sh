#!/usr/bin/env bash
# SIGTERM while the GUI thread is held in a long layout: instructions of tables nested four deep,
# the deepest that are laid out as tables, holding four million small letters, which Qt lays out
# sixteen times over. The loop cannot answer the signal, and the program ends from the signal's
# side once the grace period is over, with the exit code of a program the signal ended.
program=$1 tree=$2
source "$(dirname "$0")/xenv.sh"

long_tables() {
  local d line
  line=$(printf 'word %.0s' $(seq 100))
  printf '{\\rtf1\\ansi\\fs8\\trowd\\cellx6000\n\\pard\\intbl\\itap4 '
  yes "$line\\par" | head -n 8000
  for ((d = 4; d >= 2; d--)); do
    printf '\\pard\\intbl\\itap%d \\nestcell{\\*\\nesttableprops\\trowd\\cellx6000\\nestrow}\n' "$d"
  done
  printf '\\pard\\intbl\\itap1 \\cell\\row\n}'
}
# The processor time the program's GUI thread has taken, in clock ticks.
gui_ticks() { sed 's/.*) //' "/proc/$program_pid/task/$program_pid/stat" | awk '{print $12 + $13}'; }
# Whether the GUI thread has worked for three seconds of processor time since TICKS: held in
# the layout, not waiting for events.
held_since() { [ "$(gui_ticks)" -ge $(($1 + 3 * $(getconf CLK_TCK))) ]; }

copy_tree "$tree"
long_tables >"$work/tree/doc/upr/upr2/upr11.rtf"
start_tutorial "$program" "$tree"
switch_screen "$start_screen" 740 529 "$mode_menu"
switch_screen "$mode_menu" 172 300 "$chooser"
# 2:11, whose screen reads the instructions and lays them out when it is shown. A click the busy
# desktop lost is given again.
for try in 1 2 3 4; do
  ticks=$(gui_ticks)
  press_on "$chooser" 304 376 || fail "no chooser to click"
  within "$late_click" held_since "$ticks" && break
  [ "$try" -lt 4 ] || fail "the exercise's instructions did not hold the GUI thread"
done
kill -s TERM "$program_pid"
# The promise is the grace period (kp::kEndSignalGraceSeconds); the wait allows far more, on a
# machine however busy.
within "$patience" eval '! kill -0 "$program_pid" 2>/dev/null' || fail "the program did not end after SIGTERM"
wait "$program_pid"
code=$?
[ "$code" -eq $((128 + 15)) ] || fail "exit code $code: not ended from the signal's side (143)"
echo "ok: SIGTERM ended the program held in its layout (exit code $code)"
