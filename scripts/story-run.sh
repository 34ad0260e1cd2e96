#!/usr/bin/env bash
# Plays the story of the first location to the win on a real X server as a player would: a new
# player, Play, Casual, the intro comic, the global map, the first town (the mayor's welcome), the
# farm shop (a first seed planted), then farm days played by sweeps of clicks over the beds until
# the storage holds the ten chamomiles the mayor asks for. The day that gathers them sends the
# player back to the town: the mayor takes the flowers and asks for two days of rest; after them
# the town again, the mayor's celebration, the message that every quest is done, and the win over
# the global map: the ending comic, the high-score table, the end message and the gained medals.
# A medal the days earn on the way is saved and closed.
# Every screen on the way is saved as PNG in OUT.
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
# A farm day lasts 60 to 80 seconds of game time; the sanitized build may run slower.
day_timeout_s="${FARM_DAY_TIMEOUT:-240}"

fail() {
  echo "story-run: $*" >&2
  cp "${work:-/nonexistent}"/out-*.txt "${log:-/nonexistent}" "$out/" 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"
gather_flowers=1
source "$(dirname "$0")/farm-day-route.sh"
log_screens


# The screen on top now: the last whose first frame the game logged.
top_now() {
  grep -F "first frame presented with" "$log" 2>/dev/null | tail -n 1 | sed 's/.*with "\(.*\)" on top.*/\1/'
}

# After the continue-day screen of day $1: its button leads to the town when the day changed
# what the mayor can be answered, else to the farm shop. Sets where to which. A medal the days
# earned comes over either a moment later: it is saved and closed.
leave_day() {
  frame_shown "root/continue_day_screen" "continue_day_$1"
  local deadline=$((SECONDS + timeout_s)) medals=0 top
  # The last sweep's clicks may have hit the screen's button already.
  [ "$(top_now)" != "root/continue_day_screen" ] || xdotool key Return
  while :; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "neither town nor farm shop after day $1"; }
    top="$(top_now)"
    case "$top" in
      root/town_screen | root/shop_screen_farm)
        sleep 1.5
        if [ "$(top_now)" = "$top" ]; then
          where="${top#root/}"
          where="${where%%_*}"
          return
        fi
        ;;
      root/screens/gain_medal_screen)
        medals=$((medals + 1))
        sleep 1
        screenshot
        save "medal_after_day_${1}_$medals"
        [ "$(top_now)" != "$top" ] || xdotool key Return
        sleep 1
        ;;
    esac
    sleep 0.05
  done
}

# The mayor's dialog $1 in the town: the town opens a newly enabled step by itself, else the
# mayor is clicked. Each page is saved; $2 pages of phrases come before the question, whose
# first answer, at the height $3 (it depends on how many answers there are), is taken.
answer_mayor() {
  local step="$1" phrases="$2" answer_y="$3" dialogs page
  frame_shown "root/town_screen" "town_$step"
  dialogs="$(frames_of "$dialog_screen")"
  [ "$dialogs" -gt "${seen[$dialog_screen]:-0}" ] || click 680 410
  frame_shown "$dialog_screen" "mayor_${step}_1"
  for page in $(seq "$phrases"); do
    click 574 396
    sleep 1
    screenshot
    save mayor_${step}_$((page + 1))
  done
  click 420 "$answer_y"
}

# From the town to the farm shop and on to the next farm day $1.
town_to_day() {
  frame_shown "root/town_screen" "town_after_$2"
  click 716 566
  frame_shown "root/shop_screen_farm" "farm_shop_day_$1"
  start_day_from_shop farm_day_$1
}

# The celebration ends the story: the town says every quest is done, then gives way to the map,
# which enters the score and plays the ending. Screen after screen closes with Escape, and the map
# comes back.
celebrate_to_win() {
  answer_mayor celebrate 1 366
  frame_shown "root/message_screen" all_quests_done
  click 400 359
  frame_shown "root/win_var_1_comics" ending_comic
  xdotool key Escape
  frame_shown "root/highscores" high_scores
  xdotool key Escape
  frame_shown "root/message_screen" game_finished
  local medal
  for medal in 1 2; do
    xdotool key Escape
    frame_shown "root/screens/gain_medal_screen" "medal_$medal"
  done
  xdotool key Escape
  frame_shown "$map_screen" map_after_win
}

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
      stage=rest
      rested=0
      town_to_day $((day + 1)) harvest
      ;;
    rest:town)
      [ "$rested" -eq 1 ] || fail "the mayor called after $((rested + 1)) days of rest, not 2"
      celebrate_to_win
      stage=won
      ;;
    *:shop)
      [ "$stage" = rest ] && rested=$((rested + 1))
      [ "$stage" != rest ] || [ "$rested" -lt 2 ] || fail "two days of rest ended and the mayor did not call"
      frame_shown "root/shop_screen_farm" "farm_shop_day_$((day + 1))"
      start_day_from_shop farm_day_$((day + 1))
      ;;
    *) fail "day $day led to the $where in the $stage stage" ;;
  esac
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
    fail "ten chamomiles were not gathered in $max_gathering_days days"
  day_and_on "$day"
  day=$((day + 1))
done
quit 1
echo "story-run: the story was won on day $((day - 1)) from a new player"
