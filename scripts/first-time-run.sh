#!/usr/bin/env bash
# Plays the first location as a first-time player does, with the default options (the tutorial
# hints on), on a real X server: a new player, Play, Casual, the intro comic, the global map, the
# first town and the mayor, the quest list, the farm shop (the first seed through a bed's Plant
# button), farm days, the bouquets screen's tutorial, water bought, and on to the first chapter's
# close, where the map opens the next valley. Every hint
# is answered as it asks (its own button, or the action it names), and no click ever lands on a
# spot a hint balloon covers (the game logs where its balloons show). Every hint balloon is saved
# as PNG in OUT and compared, in its own rectangle, with the reference of the same name in REFS
# (mean difference per channel within FIRST_TIME_TOLERANCE, default 3 of 255); with
# FIRST_TIME_UPDATE_REFS=1 the shots become the references instead. The run fails when the game's
# log reports a missing text, sound or picture, or an error, or when the road does not reach the win.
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
  guard_point "$2" 463
  unguarded_open_seed_list "$@"
}

# The hints every first-time road meets, each compared with its reference; the others (a plant
# that dies, a pest of another kind, the power-ups the shop offers from a later day) are compared
# when a road has written theirs.
every_road_hints="first_town town_talker town_talker_large quest_tooltip town_show_farm_baloon \
first_vegetation start_day first_flower bug_0 flower water sell_prod bouquets_1 bouquet_take_flower \
bouquet_drag_to_target bouquets_2 bouquets_3 full_bouquet bouquet_show_sell_button bouquet_show_back \
buy_water owl"

# The game's log: no missing text, sound or picture, no error.
check_log() { check_game_log; }

# The statistics panel's quest button opens the quest list: its first line, the quest's header
# and its progress, is compared with the reference quest_list_$1; then OK closes it.
read_quest_list() {
  local before
  before="$(frames_of root/quest_screen)"
  click 155 177
  local deadline=$((SECONDS + timeout_s))
  while [ "$(frames_of root/quest_screen)" -le "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no quest list"; }
    answer_and_shoot
    sleep 0.1
  done
  settle_on root/quest_screen
  screenshot
  save "quest_list_$1"
  compare_with_reference "quest_list_$1" 186 136 420 72
  click 400 485 # OK
  frame_shown "root/town_screen" "town_after_quest_list_$1"
}

# A comic on top ($1, saved as $2_N) is paged by its own button at ($3, $4) until the screen $5
# follows; every page is saved. With $6 its first page's bottom strip is compared with the
# reference of that name.
page_comic() {
  local comic="$1" name="$2" bx="$3" by="$4" next="$5" page=1 before
  local key="${next:-\"\"}"
  story_shown "$comic" "${name}_1"
  [ -z "${6:-}" ] || compare_with_reference "$6" 0 520 800 80
  before="$(frames_of "$next")"
  while [ "$(frames_of "$next")" -le "$before" ]; do
    [ "$page" -le 12 ] || fail "the comic $comic did not end after $page pages"
    click "$bx" "$by"
    sleep 1.5
    page=$((page + 1))
    screenshot
    save "${name}_$page"
  done
  seen[$key]="$(frames_of "$next")"
}

# Answers the balloon $1 on the screen on top by its own button.
answer_balloon_button() {
  local line name x y w h bx by bw bh rest deadline=$((SECONDS + 20))
  wait_balloon "$1"
  shoot_new_balloons
  line="$(balloons_now | awk -v n="$1" '$1 == n')"
  read -r name x y w h bx by bw bh rest <<<"$line"
  [ "$bx" != "-" ] || fail "the balloon $1 has no button"
  echo "answering the balloon $1 by its button"
  xdotool mousemove --window "$win" $((bx + bw / 2)) $((by + bh / 2)) click 1
  while ! balloon_gone "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the balloon $1 stayed"; }
    sleep 0.1
  done
  xdotool mousemove --window "$win" 796 596
}

# The point "x y" a balloon on top named $1 is about; false when it does not show.
balloon_about() {
  balloons_now | awk -v n="$1" '$1 == n && $10 != "-" { print $10, $11; found = 1 } END { exit !found }'
}

# The bouquets screen's tutorial, step by step: a hint as it opens, then the balloon above a
# camomile in the basket, the balloon above the order's place while it is dragged there, and a
# hint after each of the first flowers; until no balloon asks for a flower any more.
follow_bouquets_tutorial() {
  local from to deadline step=0
  while :; do
    deadline=$((SECONDS + 8))
    until from="$(balloon_about "root/tutorial/@bouquet_take_flower")"; do
      [ "$SECONDS" -lt "$deadline" ] || return 0
      answer_and_shoot
      sleep 0.2
    done
    step=$((step + 1))
    [ "$step" -le 10 ] || fail "the bouquets tutorial asked for more than ten flowers"
    answer_and_shoot
    set -- $from
    # The balloon points at the flower's top edge: the flower lies below.
    guard_point "$1" $(($2 + 14))
    xdotool mousemove --window "$win" "$1" $(($2 + 14)) sleep 0.2 mousedown 1 sleep 0.2 \
      mousemove --window "$win" "$1" $(($2 + 4))
    deadline=$((SECONDS + 10))
    until to="$(balloon_about "root/tutorial/@bouquet_drag_to_target")"; do
      [ "$SECONDS" -lt "$deadline" ] || { xdotool mouseup 1; screenshot; save timeout; fail "no balloon for the order's place"; }
      sleep 0.1
    done
    shoot_new_balloons
    set -- $from $to
    local i
    for i in 1 2 3 4 5 6 7 8; do
      xdotool mousemove --window "$win" $(($1 + ($3 - $1) * i / 8)) $(($2 + 14 + ($4 + 14 - $2 - 14) * i / 8)) sleep 0.05
    done
    sleep 0.3
    screenshot
    save "bouquet_flower_$step"
    xdotool mouseup 1 sleep 0.2 mousemove --window "$win" 796 596
    sleep 1
  done
}

# A farm shop with products in store: the balloon under the Sell panel is answered by its button,
# the panel opens the bouquets screen, its tutorial is followed, its balloons about selling and
# going back are read, and Back leads to the shop, where water is bought as its balloon asks.
sell_and_buy_water() {
  answer_balloon_button "root/tutorial/@sell_prod"
  click 695 430
  story_shown "root/bouquets_screen" bouquets_screen
  follow_bouquets_tutorial
  bouquets_done=1
  screenshot
  save bouquets_tutorial_done
  # Back, as its balloon asks once the player has stayed a while.
  wait_balloon "root/tutorial/@bouquet_show_back"
  shoot_new_balloons
  click 710 559
  story_shown "root/shop_screen_farm" farm_shop_after_bouquets
  wait_balloon "root/tutorial/@buy_water"
  shoot_new_balloons
  # The Water panel's dialog: Fill up, then Done.
  click 85 484
  sleep 1.5
  screenshot
  save buy_water
  click 397 370
  sleep 1
  screenshot
  save water_bought
  click 491 370
  sleep 1
  balloon_gone "root/tutorial/@buy_water" || { screenshot; save timeout; fail "the water balloon stayed after buying"; }
}

# Play without a saved game, the tutorial box left as it is: Casual, the intro comic paged by its
# button, the map, the first town and the mayor's welcome, the quest list, the farm shop and its
# first seed.
new_game_to_farm() {
  click 100 178
  frame_shown "root/screens/select_difficult_screen" difficulty
  click 330 278
  page_comic "root/first_comics" intro_comic 400 490 "$map_screen"
  save global_map
  click 196 418
  # "Click a person to talk": the mayor is clicked once the balloon says so.
  wait_balloon "root/tutorial/@town_talker_large"
  answer_mayor welcome 2 347
  sleep 1
  screenshot
  save mayor_after_welcome
  read_quest_list welcome
  click 716 566
  frame_shown "root/shop_screen_farm" farm_shop
  answer_and_shoot
  plant_first_seed
  answer_and_shoot
  start_day_from_shop farm_first_day
}

# The mayor takes the camomiles and answers with a page of thanks, closed by its OK button; the
# quest stays on the list while the player rests.
hand_in_harvest() {
  answer_mayor harvest 0 347
  sleep 1.5
  screenshot
  save mayor_harvest_thanks
  click 410 392
  frame_shown "root/town_screen" town_after_harvest
  read_quest_list rest
  click 716 566
  frame_shown "root/shop_screen_farm" farm_shop_after_harvest
}

# The celebration closes the first chapter: no word that every quest is done, no ending; the map
# opens the next valley's town.
celebrate_first_time() {
  celebrate_to_next_valley
}

bouquets_done=""
begin 1
new_player_to_menu "Farmer"
new_game_to_farm
day=1
stage=gather
rested=0
while [ "$stage" != won ]; do
  [ "$stage" != gather ] || [ "$day" -le "$max_gathering_days" ] ||
    fail "ten camomiles were not gathered in $max_gathering_days days"
  play_day "$day"
  leave_day "$day"
  check_log
  case "$stage:$where" in
    gather:town)
      hand_in_harvest
      stage=rest
      ;;
    rest:town)
      [ "$rested" -eq 1 ] || fail "the mayor called after $((rested + 1)) days of rest, not 2"
      [ -n "$bouquets_done" ] || fail "the story ended before the bouquets screen's tutorial"
      celebrate_first_time
      stage=won
      ;;
    *:shop)
      [ "$stage" = rest ] && rested=$((rested + 1))
      story_shown "root/shop_screen_farm" "farm_shop_day_$((day + 1))"
      ;;
    *) fail "day $day led to the $where in the $stage stage" ;;
  esac
  if [ "$stage" != won ]; then
    balloon_gone "root/tutorial/@sell_prod" || sell_and_buy_water
    start_day_from_shop "farm_day_$((day + 1))"
  fi
  day=$((day + 1))
done
check_log
