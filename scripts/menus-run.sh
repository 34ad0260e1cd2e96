#!/usr/bin/env bash
# Plays the menu dialogs on a real X server, as a player would: a new player reaches the main
# menu, opens the options (moves the music slider, switches the game warnings off, leaves with
# Escape), starts a game (the difficulty dialog, Casual, then the intro comic over the global map;
# Escape closes it; Escape on the map opens the game menu, whose Main menu button closes the map), starts again (the new-or-continue dialog; New game
# asks first; Yes leads to the difficulty again, Hardcore, the comic and the map, left through the
# game menu), starts a third time
# and opens the load screen from the new-or-continue dialog, leaves both, and ends with Exit. A
# second start checks that the options were kept. Each dialog is saved as PNG in OUT and compared,
# in its own rectangle, with the reference picture of the same name in REFS within a tolerance
# (mean difference per channel, MENUS_TOLERANCE, default 3 of 255). With MENUS_UPDATE_REFS=1 the
# screenshots become the references instead.
#   scripts/menus-run.sh BUILD OUT [REFS]
set -euo pipefail
build="$(cd "${1:?usage: menus-run.sh BUILD OUT [REFS]}" && pwd)"
out="${2:?usage: menus-run.sh BUILD OUT [REFS]}"
refs="${3:-$(cd "$(dirname "$0")/.." && pwd)/tests/data/screenshots/menus}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
timeout_s="${START_TO_MENU_TIMEOUT:-90}"
tolerance="${MENUS_TOLERANCE:-3}"
update_refs="${MENUS_UPDATE_REFS:-0}"

fail() { echo "menus-run: $*" >&2; exit 1; }
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"
sandbox_log_on
for tool in pngtopnm pamarith pamsumm; do
  command -v "$tool" >/dev/null || fail "$tool is missing (netpbm)"
done

# Screen marks of the dialogs, in the game's coordinates: the slider's track in the options, the
# tutorial box beside the parchment of the difficulty, the load plank of the new-or-continue
# dialog, the slot plank of the load screen.
options_shown() { near 400 164 "201 160 96" 25 && near 400 490 "248 236 208" 20; }
difficulty_shown() { near 295 337 "255 250 240" 20 && near 400 415 "248 236 208" 20; }
new_or_continue_shown() { near 280 360 "216 168 104" 18 && near 400 370 "248 236 208" 20; }
question_shown() { near 280 365 "216 168 104" 18 && near 280 300 "248 236 208" 20 && near 400 370 "248 236 208" 20; }
load_shown() { near 210 182 "232 196 144" 20 && near 400 300 "248 236 208" 20; }
# The comic page's parchment and frame; the map's sea without a dialog over it.
comic_shown() { near 400 325 "251 240 208" 20 && near 104 300 "58 34 14" 30; }
map_shown() { near 20 20 "73 144 209" 25 && near 400 325 "127 184 90" 40; }

# Waits for the dialog, lets its fade end, saves it and compares its rectangle.
dialog() {
  local name="$1" mark="$2"
  shift 2
  wait_for "$name" "$mark"
  sleep 1
  screenshot
  "$mark" || fail "the $name did not stay on top"
  save "$name"
  compare_with_reference "$name" "$@"
}

# --- First start: a new player, then every dialog from the main menu. ---
start_game 1
new_player_to_menu "Anna"
click 100 243 # Options
dialog options options_shown 160 70 480 460
# The music slider to its left third, the game warnings off, then Escape keeps both.
xdotool mousemove --window "$win" 440 164 mousedown 1 mousemove --window "$win" 440 164 \
  mousemove --window "$win" 440 164 mousemove --window "$win" 440 164 mouseup 1 2>/dev/null || true
click 214 388 # the game-warnings box
xdotool key Escape
wait_for "main menu after the options" menu_shown

click 100 178 # Play: no saved game yet, so a new one asks the difficulty
dialog difficulty difficulty_shown 180 160 440 280
click 330 278 # Casual: the intro comic over the global map
dialog intro_comic comic_shown 100 75 600 450
xdotool key Escape
dialog global_map map_shown 0 0 800 600
xdotool key Escape # the game menu over the map
sleep 2
click 400 450 # its Main menu button: the map closes
wait_for "main menu after the game menu" menu_shown

click 100 178 # Play again: the autosave is there
dialog new_or_continue new_or_continue_shown 180 170 440 240
click 330 296 # New game
dialog new_game_question question_shown 180 180 440 240
click 330 360 # Yes
dialog difficulty_again difficulty_shown 180 160 440 280
click 470 278 # Hardcore
wait_for "intro comic after the second difficulty" comic_shown
xdotool key Escape
wait_for "global map after the second comic" map_shown
xdotool key Escape
sleep 2
click 400 450
wait_for "main menu after the second game" menu_shown

click 100 178
wait_for "new-or-continue dialog" new_or_continue_shown
sleep 1
click 330 342 # Load
dialog load_game load_shown 160 80 480 440
xdotool key Escape
wait_for "new-or-continue dialog after the load screen" new_or_continue_shown
xdotool key Escape
wait_for "main menu after the new-or-continue dialog" menu_shown
click 100 440 # Exit
finish_game 1

# --- Second start: the options were kept. ---
config="$(find "$run/config" "$work/home" -name 'config_user.cfg.xml' 2>/dev/null | head -n 1)"
[ -n "$config" ] || fail "no user configuration was written"
grep -q 'game_warnings="0"' "$config" || fail "the game warnings option was not kept: $(cat "$config")"
start_game 2
wait_for "logo" logo_shown
skip_logos
wait_for "loading bar" near 400 100 "0 0 0" 8
click 400 300
wait_for "main menu" menu_shown
click 100 243
dialog options_kept options_shown 160 70 480 460
xdotool key Escape
wait_for "main menu after the options" menu_shown
click 100 440
finish_game 2
check_game_log
