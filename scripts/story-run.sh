#!/usr/bin/env bash
# Plays the story of the first location to the win on a real X server as a player would: a new
# player, Play, Casual, the intro comic, the global map, the first town (the mayor's welcome), the
# farm shop (a first seed planted), then farm days played by sweeps of clicks over the beds until
# the storage holds the ten camomiles the mayor asks for. The day that gathers them sends the
# player back to the town: the mayor takes the flowers, thanks the player and asks for two days of
# rest; after them the town again and the mayor's celebration, which closes the first chapter: the
# global map opens the next valley's town. A medal the days earn on the way is saved and closed.
# The player's files are kept aside at the start of the last day of rest (the game saves when a
# day starts); a second start from those files loads that autosave through Play, Load and the
# autosave's line and plays the same last day to the same win.
# Every screen on the way is saved as PNG in OUT (the second start's with the prefix "loaded_").
#   scripts/story-run.sh BUILD OUT
set -euo pipefail
build="$(cd "${1:?usage: story-run.sh BUILD OUT}" && pwd)"
out="${2:?usage: story-run.sh BUILD OUT}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# Days the flowers may take before the run gives up: a pest may steal a few, a gathered product
# may be missed.
max_gathering_days=4
timeout_s="${START_TO_MENU_TIMEOUT:-90}"
# A farm day lasts 40 seconds of game time here; the sanitized build may run slower.
day_timeout_s="${FARM_DAY_TIMEOUT:-240}"

fail() {
  echo "story-run: $*" >&2
  cp "${work:-/nonexistent}"/out-*.txt "${log:-/nonexistent}" "$out/" 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/game-sandbox.sh" "$build"
# The chapter counts days, not their length.
sandbox_short_days 40 location_1
source "$(dirname "$0")/game-screens.sh"
gather_flowers=1
source "$(dirname "$0")/farm-day-route.sh"
source "$(dirname "$0")/story-route.sh"
log_screens
prefix=""

# Saves the screenshot of the screen $1 under the name $2, the second start's with its prefix.
story_shown() { frame_shown "$1" "$prefix$2"; }

# Plays the farm day $1 and leads on from its end; with the storage full of flowers the town comes
# first and the mayor takes them. Sets stage: gather, rest (and rested, the days of rest ended),
# won.
day_and_on() {
  local day="$1"
  play_day "$day"
  leave_day "$day"
  case "$stage:$where" in
    gather:town)
      answer_mayor harvest 0 347
      # The mayor thanks the player for the flowers; his reply closes with its OK button.
      sleep 1
      screenshot
      save "$prefix"mayor_harvest_thanks
      click 410 392
      stage=rest
      rested=0
      town_to_day $((day + 1)) harvest
      ;;
    rest:town)
      [ "$rested" -eq 1 ] || fail "the mayor called after $((rested + 1)) days of rest, not 2"
      celebrate_to_next_valley
      stage=won
      ;;
    *:shop)
      [ "$stage" = rest ] && rested=$((rested + 1))
      if [ "$stage" = rest ] && [ "$rested" -ge 2 ]; then
        # A game loaded on the farm reopens with the farm shop under the farm, so its day ends in
        # the shop: the player walks to the town, where the mayor waits with the celebration.
        [ -n "$prefix" ] || fail "two days of rest ended and the mayor did not call"
        story_shown "root/shop_screen_farm" "farm_shop_after_day_$day"
        click 109 559
        celebrate_to_next_valley
        stage=won
        return
      fi
      story_shown "root/shop_screen_farm" "farm_shop_day_$((day + 1))"
      start_day_from_shop "$prefix"farm_day_$((day + 1))
      ;;
    *) fail "day $day led to the $where in the $stage stage" ;;
  esac
}

# The whole home of the game at the last day of rest: the player's profile with its medals and the
# autosave written as the day started.
keep_halfway() {
  rm -rf "$work/halfway"
  cp -a "$work/home" "$work/halfway"
  find "$work/halfway" -name autosave.game -path '*saved_games/adventure*' | grep -q . ||
    fail "no autosave at the start of day $1"
  echo "kept the player's files at the start of day $1"
}

quit() {
  kill -TERM "$gpid"
  finish_game "$1"
}

# --- First start: the story from a new player to the win. ---
begin 1
new_player_to_menu "Farmer"
route_new_game_to_farm
stage=gather
rested=0
day=1
while [ "$stage" != won ]; do
  [ "$stage" != gather ] || [ "$day" -le "$max_gathering_days" ] ||
    fail "ten camomiles were not gathered in $max_gathering_days days"
  day_and_on "$day"
  day=$((day + 1))
  if [ "$stage" = rest ] && [ "$rested" -eq 1 ]; then
    sleep 1
    keep_halfway "$day"
    halfway_day="$day"
  fi
done
quit 1
echo "story-run: the first chapter closed on day $((day - 1)) of the first start"

# --- Second start: the player's files of the last day of rest; the autosave loads and wins. ---
[ -n "${halfway_day:-}" ] || fail "no day of rest was kept"
rm -rf "$work/home"
mv "$work/halfway" "$work/home"
prefix="loaded_"
begin 2
known_player_to_menu "${prefix}menu_second_start"
route_load_autosave_to_farm
stage=rest
rested=1
day_and_on "$halfway_day"
[ "$stage" = won ] || fail "the loaded game did not reach the win"
quit 2
echo "story-run: the first chapter closed from a new player, and again from the autosave of day $halfway_day"
check_game_log
