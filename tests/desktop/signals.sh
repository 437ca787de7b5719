#!/usr/bin/env bash
# SIGTERM (what a desktop session sends at log-out) and SIGINT end the programs at once: the
# tutorial as closing its start screen does, with its sound started and also while its exit
# question is open; Vostrel as well.
program=$1 tree=$2 vostrel=$3
source "$(dirname "$0")/xenv.sh"
start="Среда программирования DELPHI"

# program, window to wait for, signal, exit code expected ("any" for an end by the signal itself),
# whether the exit question is opened first.
cases=(
  "$program|$start|TERM|0|no"
  "$program|$start|INT|0|no"
  "$program|$start|TERM|0|question"
  "$vostrel|Обработка двумерного массива|TERM|any|no"
)

# A program that does not end is shown where it waits, then killed, so that the suite goes on.
stuck() {
  command -v gdb >/dev/null && gdb -batch -p "$program_pid" -ex 'thread apply all bt 8' 2>/dev/null | grep '^#\|^Thread'
  kill -KILL "$program_pid"
  fail "$@"
}

start_desktop
for entry in "${cases[@]}"; do
  IFS='|' read -r binary title sig expected question <<<"$entry"
  name="$(basename "$binary") SIG$sig"
  [ "$question" = question ] && name+=" during the exit question"
  start_program "$binary" "$tree"
  within "$patience" shown "$title" || fail "$name: no window titled '$title'"
  # The start screen's activation opens its sound players, which starts SDL's audio.
  [ "$binary" != "$program" ] || within "$patience" sound_started || fail "$name: the sound did not start"
  if [ "$question" = question ]; then
    # "Выход" is the bar's last item; its second subitem asks the question.
    exit_menu_item "$title" 2
    within "$patience" shown "Confirm" || fail "$name: the exit question did not appear"
  fi
  kill -s "$sig" "$program_pid"
  within "$patience" eval '! kill -0 "$program_pid" 2>/dev/null' || stuck "$name: the program did not end within $patience s"
  wait "$program_pid"
  code=$?
  [ "$expected" = any ] || [ "$code" -eq "$expected" ] || fail "$name: exit code $code, not $expected"
  echo "ok: $name ended the program (exit code $code)"
done
