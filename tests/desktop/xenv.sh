#!/usr/bin/env bash
# Sourced by the real-desktop tests: a private X server (1280 x 1024, or DESKTOP_SIZE) with the
# window manager KELMORA_WM (openbox unless set), polling waits with time limits, and windows
# looked up by their exact title. Where the tools are missing the test is skipped (exit 77),
# except in CI, whose set-up installs them: there a missing tool is a failure.
set -u
wm=${KELMORA_WM:-openbox}
# How long a wait that ends as soon as its condition holds may take, in seconds: minutes, for a
# machine many times slower or busier than this one. No test passes by such a wait running out.
patience=${KELMORA_PATIENCE:-300}
# How long the answer to a click may take before the click is taken as lost and tried again: a
# click that was only late must not be doubled.
late_click=$((patience / 5))
# Skips, or in CI fails, for want of TOOL (from PACKAGE).
need() {
  command -v "$1" >/dev/null && return 0
  local what="$1${2:+ ($2)} is not installed"
  [ -n "${CI:-}" ] && { echo "FAIL: $what; CI runs every desktop test, and make deps installs it"; exit 1; }
  echo "skipped: $what"
  exit 77
}
for tool in Xvfb "$wm" xdotool xdpyinfo xprop xwininfo; do need "$tool"; done
work=$(mktemp -d)
pids=()
# Ends what the test started. A program that does not end on SIGTERM within half a minute is
# killed, so that a failing test ends instead of waiting for the suite's time limit.
cleanup_programs() {
  local p
  program_pid=""
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  within 30 none_alive || for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  wait 2>/dev/null
}
cleanup() {
  cleanup_programs
  rm -rf "$work"
}
none_alive() { local p; for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && return 1; done; return 0; }
trap cleanup EXIT

# Poll COMMAND until it succeeds or SECONDS pass. Once the program started last has ended, what
# it has not done it will not do: the wait ends after one more look.
within() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    if [ -n "${program_pid:-}" ] && ! kill -0 "$program_pid" 2>/dev/null; then
      "$@"
      return
    fi
    sleep 0.2
  done
}

fail() {
  echo "FAIL: $*"
  [ -n "${DISPLAY:-}" ] && ! wm_running && echo "(the window manager no longer runs)"
  [ -f "$work/program.log" ] && cat "$work/program.log"
  exit 1
}

# Starts the X server of SIZE (1280x1024 unless given) and the window manager; DISPLAY is set
# afterwards. The server takes the first free display, or the one KELMORA_DISPLAY names (":7"
# or "7").
start_desktop() {
  rm -f "$work/display"
  # -noreset: a server that resets when its last client leaves refuses the next one for a moment.
  if [ -n "${KELMORA_DISPLAY:-}" ]; then
    Xvfb ":${KELMORA_DISPLAY#:}" -noreset -screen 0 "${1:-1280x1024}x24" -nolisten tcp 2>/dev/null &
    echo "${KELMORA_DISPLAY#:}" >"$work/display"
  else
    Xvfb -noreset -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  fi
  pids+=($!)
  within "$patience" test -s "$work/display" || fail "the X server did not start"
  export DISPLAY=:$(head -n1 "$work/display")
  within "$patience" xdpyinfo >/dev/null 2>&1 || fail "the X server does not answer"
  # A home of its own, so that the window manager starts from its defaults and keeps its files
  # there.
  mkdir -p "$work/home"
  HOME="$work/home" "$wm" >/dev/null 2>&1 &
  pids+=($!)
  within "$patience" wm_running || fail "the window manager did not start"
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Ends the programs, the window manager and the X server started so far, for a fresh desktop.
stop_desktop() {
  cleanup_programs
  pids=()
}
# The part of the desktop that windows are placed in, without the window manager's panels:
# "x y width height". A frame of WIDTH x HEIGHT is centred in it, but never has its top-left
# corner outside: centred_frame WIDTH HEIGHT gives "x y".
work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' | cut -d' ' -f1-4)
  [ -n "$area" ] || area="0 0 $(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')"
  echo "$area"
}
centred_frame() {
  local ax ay aw ah x y
  read -r ax ay aw ah <<<"$(work_area)"
  x=$((ax + (aw - $1) / 2)) y=$((ay + (ah - $2) / 2))
  echo "$((x < ax ? ax : x)) $((y < ay ? ay : y))"
}

# Copies the content tree into the work folder, once: a test may change the copy before the
# program starts.
copy_tree() { [ -d "$work/tree" ] || { mkdir -p "$work/tree" && cp -r "$1"/. "$work/tree"/; }; }
# Starts PROGRAM in the work folder's copy of the content tree; program_pid is set.
start_program() {
  local program=$1
  copy_tree "$2"
  # No session bus is known on the private display, and none may be launched: libdbus would
  # fork its launcher from the program's threads (SDL's audio start-up asks for the bus), and a
  # sanitizer build's child can deadlock in the allocator before it execs, leaving the program
  # waiting for it at its first sound.
  (cd "$work/tree" && DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" QT_QPA_PLATFORM=xcb \
     SDL_AUDIODRIVER=dummy exec "$program") >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=($program_pid)
}

# A fresh desktop with PROGRAM started in a copy of the content tree TREE, once its start screen
# is shown.
start_tutorial() {
  start_desktop
  start_program "$1" "$2"
  within "$patience" shown "$start_screen" || fail "no start screen"
}
# Sets home to the start screen's window once the window manager has framed it.
framed_start_screen() {
  home=$(window_of "$start_screen")
  within "$patience" frame_of "$home" >/dev/null || fail "the start screen has no frame"
}

# Whether the program's sound has started: SDL's audio device runs a thread of that name.
sound_started() { grep -qs '^SDLAudio' /proc/"$program_pid"/task/*/comm; }

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(window_of "$1")" ]; }
hidden() { [ -z "$(window_of "$1")" ]; }

# The client area of window ID on the desktop: "x y width height".
client_of() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /^ *Width/{w=$NF} /^ *Height/{h=$NF}
         END{if (x != "") print x, y, w, h}'
}
# The window manager's frame around window ID: "left right top bottom".
extents_of() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','; }
# The whole window ID, frame included: "x y width height".
frame_of() {
  local x y w h l r t b
  read -r x y w h <<<"$(client_of "$1")"
  read -r l r t b <<<"$(extents_of "$1")"
  [ -n "$x" ] && [ -n "$b" ] || return 1
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# The actions the window manager offers for window ID, short names, one line: "CLOSE MOVE ...".
actions_of() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' |
    sed 's/_NET_WM_ACTION_//g; s/_OB_WM_ACTION_//g'
}
# Clicks at X, Y of window ID's client area and releases the button.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# The tutorial's screens by their captions, and the way to an exercise as a pupil clicks it.
start_screen="Среда программирования DELPHI"
mode_menu="Выбор режимов работы программы"
chooser="Выбор упражнений по программированию"
exercise_screen="Выполнение упражнений по программированию"
# Height of the menu bar above a screen's 792 x 546 client area.
menu_height() { local x y w h; read -r x y w h <<<"$(client_of "$1")"; echo $((h - 546)); }
# Clicks at X, Y of the client area of the screen titled TITLE, below its menu bar.
press_on() {
  local win; win=$(window_of "$1")
  [ -n "$win" ] || return 1
  # Once the window manager has framed it, the window is where the pointer is sent.
  within "$patience" frame_of "$win" >/dev/null || return 1
  click_in "$win" "$2" $(($3 + $(menu_height "$win")))
}
# Presses at X, Y of the screen titled FROM until the screen titled TO is shown: a busy desktop
# may lose a click, and a click that was not lost leaves FROM hidden. The next try waits long:
# a click that was only late would land on TO, which lies over FROM.
switch_screen() {
  local from=$1 x=$2 y=$3 to=$4 try
  for try in 1 2 3 4; do
    shown "$from" && press_on "$from" "$x" "$y"
    if within "$late_click" shown "$to"; then
      within "$patience" hidden "$from" && return 0
      fail "'$from' stays on the desktop under '$to'"
    fi
  done
  fail "'$to' did not open from '$from'"
}
# From the start screen to exercise SERIES:NUMBER: "НАЧАТЬ", "ПРОГРАММИРУЕМ В СРЕДЕ DELPHI", its panel.
open_exercise() {
  switch_screen "$start_screen" 740 529 "$mode_menu"
  switch_screen "$mode_menu" 172 300 "$chooser"
  choose_exercise "$1" "$2"
}
choose_exercise() { switch_screen "$chooser" $((120 + 184 * ($1 - 1))) $((136 + 24 * ($2 - 1))) "$exercise_screen"; }
# Presses KEY in the focused window and makes sure it is released, even if the window closes.
press_key() { xdotool key "$1"; xdotool keyup "$1"; }
# Gives the window titled TITLE the keyboard focus, as the window manager does, and presses KEYS.
press_keys_in() {
  local win; win=$(window_of "$1"); shift
  [ -n "$win" ] || return 1
  xdotool windowactivate --sync "$win" 2>/dev/null
  for key in "$@"; do press_key "$key"; done
}
# The subitem N of the last main-menu item "Выход" of the screen titled TITLE, by the keyboard.
exit_menu_item() {
  local keys=(alt Left Down) i
  for ((i = 1; i < $2; i++)); do keys+=(Down); done
  press_keys_in "$1" "${keys[@]}" Return
}
