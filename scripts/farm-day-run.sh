#!/usr/bin/env bash
# Plays farm days on a real X server as a player would, then saves, quits and loads the game:
# a new player, Play, Casual, the intro comic, the global map, the first town (the mayor's welcome),
# its farm shop (a first seed planted) and three days on the farm of the first location (each brings
# its wave of pests) played by sweeps of clicks over the beds (watering the thirsty plants,
# gathering the products, hitting the pests, picking up what they drop) until the continue-day
# screen, which leads back through the farm shop to the next day. On the fourth day the game menu
# saves the game to slot 1 (empty, then again over the filled slot after its question), its Main
# menu button closes the game, and Play, Load and slot 1's line load it again; closing it then
# saves the loaded game a second later: it must be the saved game but for the steps the farm took
# in that second (the size within 3 per cent, and when equal a few per cent of the bytes apart: the
# day's time, the pests' places). A second start loads that autosave through Play, Load and the
# autosave's line, and closing it must give that game again in the same way.
# Every screen on the way is saved as PNG in OUT. The way between the menu and the farm is
# in farm-day-route.sh.
#   scripts/farm-day-run.sh BUILD OUT
set -euo pipefail
build="$(cd "${1:?usage: farm-day-run.sh BUILD OUT}" && pwd)"
out="${2:?usage: farm-day-run.sh BUILD OUT}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
timeout_s="${START_TO_MENU_TIMEOUT:-90}"
# A farm day lasts 35 seconds of game time here; the sanitized build may run slower.
day_timeout_s="${FARM_DAY_TIMEOUT:-240}"
days=3

# A failed run keeps the game's output and log beside its screenshots.
fail() {
  echo "farm-day-run: $*" >&2
  cp "${work:-/nonexistent}"/out-*.txt "${log:-/nonexistent}" "$out/" 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/game-sandbox.sh" "$build"
# The days' length is not what this run checks.
sandbox_short_days 35 location_1
source "$(dirname "$0")/game-screens.sh"
source "$(dirname "$0")/farm-day-route.sh"
log_screens

# A termination signal closes the game as its window's close button does, which saves it; the
# autosave is kept as $1.
quit_saving() {
  kill -TERM "$gpid"
  finish_game "$2"
  local file
  file="$(saved_file autosave.game)"
  [ -n "$file" ] || fail "no autosave was written"
  cp "$file" "$work/$1"
}

# Whether the game file $2 is the one of $1 but for the steps the farm took between the save and
# the load (a second or two): named $3 in the messages.
same_game() {
  local saved_size again_size apart
  saved_size="$(stat -c %s "$work/$1")"
  again_size="$(stat -c %s "$work/$2")"
  # A pest or a drop that came in that second changes the size a little; a lost farm, town or
  # helper changes it by far more.
  [ $(( (again_size - saved_size) * (again_size - saved_size) * 10000 )) -le $((saved_size * saved_size * 9)) ] ||
    fail "$3: the loaded game saved again has $again_size bytes, the saved one $saved_size"
  apart="size $again_size of $saved_size"
  if [ "$saved_size" -eq "$again_size" ]; then
    apart="$(cmp -l "$work/$1" "$work/$2" | wc -l || true)"
    [ $((apart * 100)) -le $((saved_size * 3)) ] ||
      fail "$3: the loaded game saved again differs from the saved one in $apart of $saved_size bytes"
  fi
  cp "$work/$1" "$work/$2" "$out/"
  echo "farm-day-run: $3 loaded; saved again, the game is the saved one but for the second it ran ($apart bytes apart)"
}
# The file $1 of the profile's adventure saves.
saved_file() {
  find "$work/home" -name "$1" -path '*saved_games/adventure*' | head -n 1
}

# --- First start: three farm days, the fourth saved to slot 1 through the game menu (a second
# time over the filled slot), the main menu through the game menu, and slot 1 loaded again. ---
begin 1
new_player_to_menu "Farmer"
route_new_game_to_farm
for day in $(seq "$days"); do
  play_day "$day"
  route_next_day "$day"
done
save_to_first_slot empty
save_to_first_slot filled
file="$(saved_file slot_0.game)"
[ -n "$file" ] || fail "no slot file was written"
cp "$file" "$work/saved_slot.game"
echo "the game was saved to slot 1, $(stat -c %s "$work/saved_slot.game") bytes"
quit_to_main_menu
route_load_first_slot_to_farm
quit_saving saved.game 1
same_game saved_slot.game saved.game "slot 1"

# --- Second start: the autosave that closing the loaded game wrote loads, and it is that game. ---
begin 2
known_player_to_menu menu_second_start
route_load_autosave_to_farm
quit_saving saved_again.game 2
same_game saved.game saved_again.game "the autosave"
echo "farm-day-run: $days farm days played, saved to a slot and loaded, closed and loaded again"
check_game_log
