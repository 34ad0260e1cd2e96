#!/usr/bin/env bash
# Plays the road from start to the main menu on a real X server, as a player would: at the first
# start (no profile) the logos are skipped by a key, the loading bar runs, the new-player dialog
# takes a typed name and the main menu greets the new player; Exit ends the program with status 0.
# A second start goes straight to the main menu with that player. The first start is recorded as
# a demo, and a third start plays it back in a fresh home: it must come to the same main menu and
# end by the recorded Exit. Screenshots of the logo, the loading screen, the new-player dialog and
# the main menu are saved as PNG in OUT. The second start also opens the high scores, the trophy
# room and the credits from the menu and saves each.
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
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"
sandbox_log_on

# --- First start: no profile; recorded as a demo. ---
demo="$work/first.dmo"
start_game 1 -record "-demofile=$demo"
new_player_to_menu "$name" save
sleep 1
screenshot
menu_shown || fail "the main menu did not stay on top"
save main_menu
click 100 440 # Exit
finish_game 1

# --- Second start: the player exists and is chosen without asking. ---
start_game 2
wait_for "logo" logo_shown
skip_logos
wait_for "loading bar" near 400 100 "0 0 0" 8
click 400 300
wait_for "main menu" menu_shown
sleep 1.5
screenshot
dialog_shown && fail "the second start asked for a player again"
menu_shown || fail "the main menu did not stay on top at the second start"
save main_menu_second
# Each screen behind a menu button, left with Escape: the point clicked, its name, its mark, the
# screenshot's name and how long it shows first.
open_from_menu() {
  click "$1" "$2"
  wait_for "$3" "$4"
  sleep "${6:-1}"
  screenshot
  "$4" || fail "the $3 did not stay on top"
  save "$5"
  xdotool key Escape
  wait_for "main menu after the $3" menu_shown
}
open_from_menu 100 309 "high scores" highscores_shown highscores
open_from_menu 100 375 "trophy room" trophy_room_shown trophy_room
open_from_menu 770 588 "credits" credits_shown credits 4
click 100 440
finish_game 2

# --- Third start: the first one's demo, played in a fresh home from a fresh configuration. ---
[ -s "$demo" ] || fail "the first start wrote no demo"
export HOME="$work/home-replay" XDG_CONFIG_HOME="$work/home-replay/config" XDG_DATA_HOME="$work/home-replay/data"
export XDG_RUNTIME_DIR="$work/home-replay"
mkdir -p "$HOME"
rm -rf "$run/config"
mkdir -p "$run/config"
sandbox_log_on
start_game 3 -play "-demofile=$demo"
# A replay runs in a window: brought to the corner, where the checks look.
menu_in_corner() {
  xdotool search --onlyvisible --name "^${title}\$" windowmove 0 0 >/dev/null 2>&1 || true
  screenshot
  menu_shown
}
wait_for "main menu in the replay" menu_in_corner
save main_menu_replay
dialog_shown && fail "the replay shows the new-player dialog over the menu"
finish_game 3
check_game_log
