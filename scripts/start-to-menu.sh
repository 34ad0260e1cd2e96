#!/usr/bin/env bash
# Plays the road from start to the main menu on a real X server, as a player would: at the first
# start (no profile) the logos are skipped by a click, the loading bar runs, the new-player dialog
# takes a typed name and the main menu greets the new player; Exit ends the program with status 0.
# A second start goes straight to the main menu with that player. Screenshots of the logo, the
# loading screen, the new-player dialog and the main menu are saved as PNG in OUT.
#   scripts/start-to-menu.sh BUILD OUT
# BUILD holds the executable "sunvale", its archives "main.pak" and "xml.pak" and the loose xml/
# folder. The program runs from a copy in a scratch folder, with a home of its own, so no earlier
# run's files count.
set -euo pipefail
build="$(cd "${1:?usage: start-to-menu.sh BUILD OUT}" && pwd)"
out="${2:?usage: start-to-menu.sh BUILD OUT}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
name="Anna"
timeout_s="${START_TO_MENU_TIMEOUT:-90}"

fail() { echo "start-to-menu: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwd xwdtopnm pamcut pnmtoplainpnm pnmtopng; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/packages/start-to-menu.txt)"
done
source "$(dirname "$0")/game-sandbox.sh" "$build"
[ "$SDL_VIDEODRIVER" = x11 ] || fail "Xvfb is missing (package xvfb)"

shot="$work/shot.ppm"
screenshot() { xwd -root -silent | xwdtopnm 2>/dev/null >"$shot"; }
# The colour "r g b" at (x, y) of the last screenshot.
pixel() { pamcut -left "$1" -top "$2" -width 1 -height 1 "$shot" | pnmtoplainpnm | tail -n 1 | xargs; }
# Whether (x, y) is within tolerance of the colour "r g b" in the last screenshot.
near() {
  local got
  got="$(pixel "$1" "$2")"
  awk -v a="$got" -v b="$3" -v t="$4" 'BEGIN { split(a, p); split(b, q)
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < -t || d > t) exit 1 } }'
}
# Waits until the condition (a command over a fresh screenshot) holds.
wait_for() {
  local what="$1"
  shift
  local deadline=$((SECONDS + timeout_s))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -n "$gpid" ] && ! kill -0 "$gpid" 2>/dev/null && fail "the game ended while waiting for $what"
    screenshot
    "$@" && return 0
    sleep 0.2
  done
  pnmtopng "$shot" >"$out/timeout.png" 2>/dev/null || true
  fail "no $what within ${timeout_s} s (last screenshot: $out/timeout.png)"
}
save() { pnmtopng "$shot" >"$out/$1.png" 2>/dev/null || fail "cannot write $out/$1.png"; echo "saved $out/$1.png"; }

start_game() {
  "$run/sunvale" >"$work/out-$1.txt" 2>&1 &
  gpid=$!
  win="$(timeout "$timeout_s" xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1)" ||
    fail "no window titled \"$title\" within ${timeout_s} s"
  [ -n "$win" ] || fail "no window titled \"$title\""
}
# Clicks, then parks the pointer in a corner, away from the spots the checks look at (the window
# is gone by then when the click was Exit).
click() {
  # The game makes its window anew during start-up: take the one showing now.
  win="$(xdotool search --onlyvisible --name "^${title}\$" | tail -n 1)"
  [ -n "$win" ] || fail "no window titled \"$title\" to click"
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.1
  xdotool mousemove --window "$win" 796 596 2>/dev/null || true
}
finish_game() {
  local deadline=$((SECONDS + timeout_s))
  while kill -0 "$gpid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end after Exit"
    sleep 0.2
  done
  local status=0
  wait "$gpid" || status=$?
  gpid=""
  [ "$status" -eq 0 ] || { cat "$work/out-$1.txt" >&2; fail "the game ended with status $status"; }
  echo "run $1: Exit ended the game with status 0"
}

# Screen marks, in the game's coordinates: the colour of a spot that only that screen shows.
logo_shown() { near 400 158 "232 244 250" 40 || near 298 280 "192 80 42" 40 || near 600 184 "255 211 74" 40; }
loading_half() { near 400 100 "0 0 0" 8 && near 400 300 "108 194 74" 50; }
dialog_shown() { near 220 300 "248 236 208" 20; }
# The sign beside "Options": any dialog over the menu covers or dims it.
menu_shown() { near 270 260 "176 124 68" 30; }

# --- First start: no profile. ---
start_game 1
wait_for "logo" logo_shown
save logo
click 400 300
wait_for "loading bar at half" loading_half
save loading
click 400 300 # the bar jumps to what is loaded
wait_for "new-player dialog" dialog_shown
xdotool type --delay 60 "$name"
sleep 1
screenshot
save new_player
xdotool key Return
wait_for "main menu" menu_shown
sleep 1
screenshot
menu_shown || fail "the main menu did not stay on top"
save main_menu
click 100 440 # Exit
finish_game 1

# --- Second start: the player exists and is chosen without asking. ---
start_game 2
wait_for "logo" logo_shown
click 400 300
wait_for "loading bar" near 400 100 "0 0 0" 8
click 400 300
wait_for "main menu" menu_shown
sleep 1.5
screenshot
dialog_shown && fail "the second start asked for a player again"
menu_shown || fail "the main menu did not stay on top at the second start"
save main_menu_second
click 100 440
finish_game 2
