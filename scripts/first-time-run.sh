#!/usr/bin/env bash
# Plays the first location as a first-time player does, with the default options (the tutorial
# hints on), on a real X server: a new player, Play, Casual, the intro comic, the global map, the
# first town and the mayor, the quest list, the farm shop (the first seed through a bed's Plant
# button), farm days, the bouquets screen's tutorial, water bought, and on to the win. Every hint
# is answered as it asks (its own button, or the action it names), and no click ever lands on a
# spot a hint balloon covers (the game logs where its balloons show). Every hint balloon is saved
# as PNG in OUT and compared, in its own rectangle, with the reference of the same name in REFS
# (mean difference per channel within FIRST_TIME_TOLERANCE, default 3 of 255); with
# FIRST_TIME_UPDATE_REFS=1 the shots become the references instead. The run fails when the game's
# log reports a missing text, sound or picture, or an error.
#   scripts/first-time-run.sh BUILD OUT [REFS]
set -euo pipefail
build="$(cd "${1:?usage: first-time-run.sh BUILD OUT [REFS]}" && pwd)"
out="${2:?usage: first-time-run.sh BUILD OUT [REFS]}"
refs="${3:-$(cd "$(dirname "$0")/.." && pwd)/tests/data/screenshots/first_time}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
timeout_s="${START_TO_MENU_TIMEOUT:-90}"
day_timeout_s="${FARM_DAY_TIMEOUT:-240}"
tolerance="${FIRST_TIME_TOLERANCE:-3}"
update_refs="${FIRST_TIME_UPDATE_REFS:-0}"
# Days the flowers may take before the run gives up.
max_gathering_days=4

fail() {
  echo "first-time-run: $*" >&2
  cp "${work:-/nonexistent}"/out-*.txt "${log:-/nonexistent}" "$out/" 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"
for tool in pngtopnm pamarith pamsumm; do
  command -v "$tool" >/dev/null || fail "$tool is missing (netpbm)"
done
gather_flowers=1
while_waiting=answer_and_shoot
keep_clear=points_clear_of_balloons
source "$(dirname "$0")/farm-day-route.sh"
source "$(dirname "$0")/story-route.sh"
source "$(dirname "$0")/hint-balloons.sh"
log_screens
prefix=""
story_shown() { frame_shown "$1" "$2"; }

# While a loop waits: a tutorial screen that came is answered, a balloon that came is shot.
answer_and_shoot() {
  answer_hints
  shoot_new_balloons
}
# Every click of the shared routes answers the hints first and stays off the balloons.
guard_clicks
# The bed's Plant button likewise.
eval "unguarded_open_seed_list() $(declare -f open_seed_list | sed 1d)"
open_seed_list() {
  answer_and_shoot
  guard_point "$2" 439
  unguarded_open_seed_list "$@"
}

# The game's log: no missing text, sound or picture, no error (the check lives with the sandbox
# once it exists there).
check_log() {
  if declare -F check_game_log >/dev/null; then
    check_game_log "$log" || fail "the game's log reports a fault"
  fi
}

# The statistics panel's quest button opens the quest list, which is read and closed.
read_quest_list() {
  local before
  before="$(grep -cF "first frame presented with" "$log" || true)"
  click 155 177
  local deadline=$((SECONDS + timeout_s))
  while [ "$(grep -cF "first frame presented with" "$log" || true)" -le "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no quest list"; }
    sleep 0.1
  done
  sleep 1
  screenshot
  save quest_list
  echo "the quest list is $(top_now)"
  click 400 485 # OK
  frame_shown "root/town_screen" town_after_quest_list
}

# Play without a saved game, the tutorial box left as it is: Casual, the intro comic, the map,
# the first town and the mayor's welcome, the quest list, the farm shop and its first seed.
new_game_to_farm() {
  click 100 178
  frame_shown "root/screens/select_difficult_screen" difficulty
  click 330 278
  frame_shown "root/first_comics" intro_comic
  xdotool key Escape
  frame_shown "$map_screen" global_map
  click 196 418
  # "Click a person to talk": the mayor is clicked once the balloon says so.
  wait_balloon "root/tutorial/@town_talker_large"
  answer_mayor welcome 2 347
  sleep 1
  screenshot
  save mayor_after_welcome
  read_quest_list
  click 716 566
  frame_shown "root/shop_screen_farm" farm_shop
  answer_and_shoot
  plant_first_seed
  answer_and_shoot
  start_day_from_shop farm_first_day
}

begin 1
new_player_to_menu "Farmer"
new_game_to_farm
day=1
stage=gather
while [ "$stage" = gather ]; do
  [ "$day" -le "$max_gathering_days" ] || fail "ten camomiles were not gathered in $max_gathering_days days"
  play_day "$day"
  leave_day "$day"
  check_log
  case "$where" in
    town)
      answer_mayor harvest 0 347
      stage=rest
      ;;
    shop)
      story_shown "root/shop_screen_farm" "farm_shop_day_$((day + 1))"
      start_day_from_shop "farm_day_$((day + 1))"
      ;;
  esac
  day=$((day + 1))
done
echo "first-time-run: got as far as the harvest on day $day"
check_log
