#!/usr/bin/env bash
# Plays one later location (2 to 5) from its start to its win on a real X server, as a player
# does, with the default options (the tutorial hints on): the player's home that the game wrote at
# the start of the location (build/tests/location_homes/location_N, written by the test
# program's step "location_start_save_N"), Play, Load, the autosave, the global map to the
# location's town, the quest dialogs answered, the farm shop (the seeds the quest asks for, and
# the location's new offers), farm days (the pests clicked, the products gathered, the helper at
# work where the location has one), back to the town to hand in, and on to the win: the next
# location open on the map, or after the last one the game's end (ending comic, high score,
# medals). Every hint is answered as it asks, the Level up panel a level gained opens by a skill
# chosen and its button, and no click lands on a hint balloon. Every screen on
# the way is saved as PNG in OUT. The run fails on a missing text, sound or picture or an error in
# the game's log, and when the road stops short of the win.
#   scripts/location-run.sh BUILD OUT N
set -euo pipefail
usage="usage: location-run.sh BUILD OUT N"
build="$(cd "${1:?$usage}" && pwd)"
out="${2:?$usage}"
location="${3:?$usage}"
case "$location" in 2 | 3 | 4 | 5) ;; *) echo "$usage (N is 2 to 5)" >&2; exit 2 ;; esac
home_kept="$build/tests/location_homes/location_$location"
[ -d "$home_kept/data" ] || { echo "no player's home in $home_kept (ctest -R location_start_save_$location)" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
timeout_s="${START_TO_MENU_TIMEOUT:-90}"
day_timeout_s="${FARM_DAY_TIMEOUT:-240}"
# Days the quest's goods may take before the run gives up (a bed whose plant died is planted
# again, which costs days), and the nights the last location's story asks after its goods: a night
# that ends with no living plant on the farm starts them again, so twice as many are allowed.
declare -A nights=([5]=3)
# Every location's run tends its beds each morning (tend_beds): while the quest's goods are still to
# come, or also over the nights after them.
declare -A replant=([2]=goods [3]=goods [4]=goods [5]=nights)
# The days a quest item's hunt may take before the goods are asked for.
declare -A hunt_days=([3]=2)
max_days=$((6 + 2 * ${nights[$location]:-0} + ${hunt_days[$location]:-0}))
# The seeds of each location's quest, and where their products hang ("dx,y" from a bed's Plant
# button; the beds of each farm stand at their own height).
declare -A quest_seed=([2]=tulip [3]=sunflower [4]=pumpkin [5]=pumpkin)
declare -A products_at=([2]="-33,296 -7,296 -33,306 -7,306" [3]="-18,252 -18,260"
  [4]="-22,350 -22,360 -16,356" [5]="-21,332 -21,342 -15,337")
# Each town's quest: its first step and the phrases before its question, then the steps answered
# on later visits (the goods handed in), the last of which wins the location.
declare -A first_step=([2]="ask 3" [3]="meet 2" [4]="welcome 3" [5]="arrive 3")
# A step whose holder speaks before asking has its pages of phrases counted.
declare -A later_steps=([2]="harvest" [3]="return_key sunflowers" [4]="pumpkins" [5]="harvest")
declare -A step_phrases=([return_key]=1)
# The holders of side quests that stand in the large talker's place on the first visit: their one
# answer the player can give yet ("Later") puts them off, and the quest's holder takes the place.
declare -A first_asides=([4]="dragon")
# Where the goods do not win the location yet: what the town asks once they are handed in (the
# last location's watch over its nights), and the road from the town's last call to the win.
declare -A after_goods=([5]=keep_watch)
declare -A win_road=([5]=finale_to_end)
# What brings the player to the town after the goods without winning yet: location_5's keeper's
# word on a night kept or lost.
declare -A night_word=([5]=night_told)

fail() {
  echo "location-run $location: $*" >&2
  cp "${work:-/nonexistent}"/out-*.txt "${log:-/nonexistent}" "$out/" 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"
while_waiting=answer_and_take
keep_clear=points_clear_of_balloons
# The quest's goods hang on the beds' flowers.
gather_flowers=1
flower_spots="${products_at[$location]}"
source "$(dirname "$0")/farm-day-route.sh"
source "$(dirname "$0")/story-route.sh"
source "$(dirname "$0")/hint-balloons.sh"
cp -a "$home_kept/." "$work/home/"
log_screens
prefix=""
story_shown() { frame_shown "$1" "$2"; }

# Each balloon that comes is saved once (no reference: the hints are the first location's).
hint_shots=0
shoot_new_balloons() {
  local name rest fresh=""
  while read -r name rest; do
    [ -n "${hints_shot[$name]:-}" ] && continue
    hints_shot[$name]=1
    fresh=1
  done < <(balloons_now)
  [ -n "$fresh" ] || return 0
  sleep 0.5
  screenshot
  hint_shots=$((hint_shots + 1))
  save "hint_$hint_shots"
}
answer_and_shoot() {
  answer_hints
  shoot_new_balloons
}
# What waits for a screen or sweeps the field also answers the hints and takes a quest item lying
# on the field.
answer_and_take() {
  answer_and_shoot
  take_quest_item
  pour_full_pail
}

# The well's pail of each location with a well ("x,y"): the balloon "The well is full" asks for a
# click on it, which pours its water into the barrels.
declare -A pail_at=([2]="168,280" [3]="168,280" [5]="168,280")
pour_full_pail() {
  local at="${pail_at[$location]:-}"
  [ -n "$at" ] && [ "$(top_now)" = root/game_screen ] || return 0
  balloons_now | awk '$1 == "root/tutorial/@well_tt" { found = 1 } END { exit !found }' || return 0
  at="$("$keep_clear" "$at")"
  [ -n "$at" ] || return 0
  at="${at% }"
  xdotool mousemove --window "$win" "${at%,*}" "${at#*,}" click 1 2>/dev/null || true
}
guard_clicks

# The first run of at least $6 points within tolerance $7 of the colour "r g b" ($5), row by row,
# in the rectangle of the last screenshot at ($1, $2) of $3 x $4: its middle as "x,y"; false when
# none is.
find_colour() {
  local left="$1" top="$2" width="$3"
  pamcut -left "$left" -top "$top" -width "$width" -height "$4" "$shot" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n\n' | grep . | paste - - - |
    awk -v x0="$left" -v y0="$top" -v w="$width" -v c="$5" -v n="$6" -v t="$7" '
      BEGIN { split(c, q, " ") }
      # Read to the end: an early exit would break the pipe of the tools before it.
      found { next }
      { i = NR - 1; x = i % w; if (x == 0) run = 0
        d1 = $1 - q[1]; d2 = $2 - q[2]; d3 = $3 - q[3]
        if (d1 <= t && d1 >= -t && d2 <= t && d2 >= -t && d3 <= t && d3 >= -t) {
          if (++run >= n) { print x0 + x - int(n / 2) "," y0 + int(i / w); found = 1 }
        } else run = 0 }
      END { exit !found }'
}

# The quest item a killed pest drops while the quest's step waits for it, found on the field by
# the colour of its picture and taken by a click, as a player does: location_3's old key, which
# the dragon asks to be brought in its first later step once it is found.
declare -A quest_item_colour=([3]="176 138 64")
item_looked=-3
take_quest_item() {
  local colour="${quest_item_colour[$location]:-}" at
  [ -n "$colour" ] && [ "${steps_done:-0}" -eq 0 ] || return 0
  # A look scans the field's every pixel: once every few seconds is enough for an item that lies
  # until it is taken.
  [ "$SECONDS" -ge $((item_looked + 3)) ] && [ "$(top_now)" = root/game_screen ] || return 0
  item_looked="$SECONDS"
  screenshot
  # Below the statistics panel; the key's shaft is a run of its colour.
  at="$(find_colour 0 205 800 395 "$colour" 10 6)" || return 0
  at="$("$keep_clear" "$at")"
  [ -n "$at" ] || return 0
  at="${at% }"
  save "quest_item_dropped"
  xdotool mousemove --window "$win" "${at%,*}" "${at#*,}" click 1 2>/dev/null || true
}

# Each seed in the bed's list by a colour of its picture only it has, at a height of the list.
declare -A seed_colour=([tulip]="224 58 106" [sunflower]="240 192 64" [pumpkin]="93 168 73")
declare -A seed_row=([tulip]=364 [sunflower]=342 [pumpkin]=402)

# Plants the seed $1 on each empty bed whose Plant button shows under it once the pointer has
# touched the bed (the shop's buttons follow the pointer from bed to bed; an offer of the shop may
# cover the button's left end), as long as money lasts.
plant_beds() {
  local x seed="${quest_seed[$location]}" at left deadline
  for x in 305 425 545; do
    xdotool mousemove --window "$win" "$x" 398 sleep 0.5 mousemove --window "$win" 796 596
    sleep 0.5
    screenshot
    screen_near $((x - 5)) 440 "243 227 184" 12 || continue
    # A planted bed's Sell set is as light, its button as low: its price, in the shop's ink, tells it.
    ! find_colour $((x - 30)) 426 60 18 "74 46 20" 1 40 >/dev/null || continue
    answer_and_shoot
    guard_point "$x" 463
    open_seed_list "$win" "$x"
    # A short list opens left of its button; a long one right of it where the field's edge is near.
    # The colour is matched closely, and looked for again until the list has faded in: half-way,
    # another seed's picture blended with the list's ground can come near the colour.
    left=$((x - 235))
    deadline=$((SECONDS + 5))
    until screenshot && at="$(find_colour "$left" "${seed_row[$seed]}" \
      $((x + 330 < 800 ? x + 330 - left : 800 - left)) 1 "${seed_colour[$seed]}" 1 4)"; do
      [ "$SECONDS" -lt "$deadline" ] || { save "seed_list_$x"; fail "no $seed in the seed list of the bed at $x (see $out/seed_list_$x.png)"; }
      sleep 0.2
    done
    save "seed_list_$x"
    at="${at%,*}"
    guard_point "$at" "${seed_row[$seed]}"
    xdotool mousemove --window "$win" "$at" "${seed_row[$seed]}" sleep 0.3 click 1 sleep 0.2 mousemove --window "$win" 796 596
    sleep 1
    # A seed the money does not reach only blinks and its list stays open: Escape closes it.
    screenshot
    if screen_near $((x - 160)) 389 "107 66 32" 6; then
      xdotool key Escape
      sleep 1
      return 0
    fi
  done
}

# What grows on the bed whose Plant button is at x = $1, by a colour of its picture that only that
# kind shows (a tulip's head, a camomile's petals, a pumpkin's leaves, a sunflower's petals; a
# camomile's heart is a sunflower's colour, so petals are looked for first), in the last
# screenshot; nothing for an empty bed.
declare -A kind_colour=([tulip]="224 58 106" [romashka]="255 255 255" [pumpkin]="93 168 73" [sunflower]="240 192 64")
plant_kind() {
  local kind
  for kind in tulip romashka pumpkin sunflower; do
    find_colour $(($1 - 45)) 312 90 83 "${kind_colour[$kind]}" 3 4 >/dev/null && { echo "$kind"; return; }
  done
  return 0
}

# Keeps the quest's plant on the beds: one that grew into another kind (watered often) or shrank
# into one (bitten or left dry) is sold through its bed's Sell button and the card it opens, as a
# player who wants that kind's goods does; then the empty beds are planted (plant_beds).
tend_beds() {
  local x kind seed="${quest_seed[$location]}"
  for x in 305 425 545; do
    close_medals "tend_$x"
    xdotool mousemove --window "$win" 796 596
    sleep 0.5
    screenshot
    kind="$(plant_kind "$x")"
    [ -n "$kind" ] && [ "$kind" != "$seed" ] || continue
    echo "the bed at $x grows a $kind: it is sold for a $seed"
    guard_point "$x" 461
    xdotool mousemove --window "$win" "$x" 398 sleep 0.5 mousemove --window "$win" "$x" 461 sleep 0.3 click 1
    sleep 1.5
    story_shown_now "sell_${kind}_at_${x}_day_${day:-0}"
    if ! screen_near 300 332 "236 200 144" 12; then
      echo "no card to sell the $kind of the bed at $x (see $out/sell_${kind}_at_${x}_day_${day:-0}.png)"
      continue
    fi
    guard_point 335 342
    xdotool mousemove --window "$win" 335 342 sleep 0.3 click 1 sleep 0.2 mousemove --window "$win" 796 596
    sleep 1
  done
  plant_beds
}

# Medals that came over the farm shop take the clicks meant for it: each is saved ($1 names the
# shots) and closed by Enter, as long as one is on top.
close_medals() {
  local medals=0 deadline=$((SECONDS + timeout_s))
  while [ "$(top_now)" = root/screens/gain_medal_screen ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the medals over the farm shop stayed"; }
    medals=$((medals + 1))
    sleep 1
    story_shown_now "medal_before_$1_$medals"
    xdotool key Return
    sleep 1
  done
}

# Tends the beds again, where the location's run does so now.
replant_dead_beds() {
  local goods_steps=(${later_steps[$location]})
  case "${replant[$location]:-}" in
    nights) tend_beds ;;
    goods) [ "$steps_done" -ge "${#goods_steps[@]}" ] || tend_beds ;;
  esac
}

# The location's new offers in the farm shop, bought as the quest needs them: the second box
# that keeps the goods the town asks for (one box keeps fewer), the well dug for the dry fields of
# location_2 and for the nights of location_5.
buy_offers() {
  case "$location" in
    2)
      buy_offer 205 292 well_dug
      buy_offer 583 240 box_bought
      ;;
    3 | 4) buy_offer 583 240 box_bought ;;
    5)
      # Moonmere's one barrel does not last the nights: the well is dug before the seeds.
      buy_offer 205 292 well_dug
      ;;
  esac
}
# The offer whose Buy button is at ($1, $2): its card asks, and its Buy button buys. The shop
# after is saved as $3.
buy_offer() {
  click "$1" "$2"
  sleep 1.5
  story_shown_now "$3_card"
  click 306 369
  sleep 1.5
  story_shown_now "$3"
}
story_shown_now() {
  screenshot
  save "$1"
}

# A refusal ("Not yet", "Later"), which the holder answers by naming all the goods: the reply, shot as
# $1, closes with its OK button. An answer without a reply has closed the dialog already.
close_reply() {
  sleep 1
  [ "$(top_now)" = "$dialog_screen" ] || return 0
  story_shown_now "$1"
  click 410 392
  sleep 1
}

# Back in the town with the goods: the quest's holder is asked step after step, as long as it
# offers the answer that hands them in (an answer whose goods are missing is not offered: "Not yet"
# and the holder's reply close the dialog then). After the last, the win: the next location open on the global map (its
# town shows its first visit's comic); else on to the farm.
steps_done=0
visit_town() {
  local steps=(${later_steps[$location]}) step page medals deadline=$((SECONDS + 2 * timeout_s))
  medals="$(frames_of root/screens/gain_medal_screen)"
  story_shown "root/town_screen" "town_day_$day"
  if [ "$steps_done" -ge "${#steps[@]}" ]; then
    if [ -n "${night_word[$location]:-}" ] && "${night_word[$location]}"; then
      story_shown_now "town_after_day_$day"
      town_to_farm
      return
    fi
    "${win_road[$location]}"
    won=1
    return
  fi
  while [ "$steps_done" -lt "${#steps[@]}" ]; do
    step="${steps[$steps_done]}"
    open_holder "${step}_day_$day"
    for page in $(seq "${step_phrases[$step]:-0}"); do
      click 574 396
      sleep 1
      story_shown_now "holder_${step}_day_${day}_$((page + 1))"
    done
    if ! answer_offered; then
      click 420 366 # "Not yet."
      close_reply "refused_${step}_day_$day"
      sleep 0.5
      break
    fi
    click 420 347
    # The holder's thanks close with their OK button.
    sleep 1
    story_shown_now "thanks_$step"
    click 410 392
    sleep 1.5
    steps_done=$((steps_done + 1))
    # With every quest of the towns met so far done, the game says so over the town.
    if [ "$(top_now)" = "root/message_screen" ]; then
      story_shown_now quests_done
      click 400 359
      sleep 1
    fi
  done
  # A medal the win earned comes over the town; its Back button, once shown, closes it (the town's
  # Map button shows again).
  if [ "$(frames_of root/screens/gain_medal_screen)" -gt "$medals" ]; then
    deadline=$((SECONDS + timeout_s))
    while screenshot && screen_near 60 565 "12 28 44" 8; do
      [ "$SECONDS" -lt "$deadline" ] || { save timeout; fail "the medal of location_$location stayed"; }
      if medal_back_shown; then
        # The last shot before it closes shows it landed.
        save medal_won
        click 400 519
      fi
      sleep 1
    done
  fi
  [ "$steps_done" -lt "${#steps[@]}" ] || [ -z "${after_goods[$location]:-}" ] || "${after_goods[$location]}"
  story_shown_now "town_after_day_$day"
  if [ "$steps_done" -lt "${#steps[@]}" ] || [ -n "${win_road[$location]:-}" ]; then
    town_to_farm
    return
  fi
  local next=$((location + 1)) comics
  comics="$(frames_of "root/location_${next}_comix")"
  click 84 565 # Map
  sleep 2
  story_shown_now map_won
  # The next town is open now: its first visit's comic comes over it.
  while [ "$(frames_of "root/location_${next}_comix")" -le "$comics" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the town of location_$next did not open"; }
    click "${town_x[$next]}" "${town_y[$next]}"
    sleep 2
  done
  frame_shown "root/location_${next}_comix" next_location_open
  won=1
}
# From the town to the farm shop, and the next day started from there.
town_to_farm() {
  click 716 566
  frame_shown "root/shop_screen_farm" "farm_shop_day_$((day + 1))"
  replant_dead_beds
  start_day_from_shop "farm_day_$((day + 1))"
}
# The holder's dialog, opened by the town itself or by a click on the holder; its shot is
# holder_$1.
open_holder() {
  [ "$(frames_of "$dialog_screen")" -gt "${seen[$dialog_screen]:-0}" ] || click_quest_holder
  frame_shown "$dialog_screen" "holder_$1"
}
# Whether the dialog's answer row at the height $1 holds text.
answer_row_shown() {
  local dark
  dark="$(pamcut -left 370 -top $(($1 - 7)) -width 100 -height 14 "$shot" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n\n' | grep . | paste - - - | awk '$1 < 120 { n++ } END { print n + 0 }')"
  [ "$dark" -gt 40 ]
}
# Whether the holder's question offers two answers: the first line of a two-line column holds
# text.
answer_offered() { answer_row_shown 347; }

# Where the quest's holder stands in a town of more holders ("x y" and a colour of its picture
# there): while another one is the large talker, the holder is clicked in its own place.
declare -A holder_at=([4]="390 355")
declare -A holder_colour=([4]="176 96 58")
click_quest_holder() {
  local at="${holder_at[$location]:-}"
  screenshot
  if [ -n "$at" ] && screen_near ${at% *} ${at#* } "${holder_colour[$location]}" 12; then
    click ${at% *} ${at#* }
  else
    click 680 410
  fi
}

# The holder's dialog of the step $1, opened by the town itself or by a click on the holder: its
# $2 pages of phrases (none by default), then its question's first answer, at the height $3 (347
# by default, that of a question with two answers), is taken.
answer_step() {
  local page
  open_holder "$1"
  for page in $(seq "${2:-0}"); do
    click 574 396
    sleep 1
    story_shown_now "holder_${1}_$((page + 1))"
  done
  click 420 "${3:-347}"
}

# Location_5: the keeper asks the player to keep watch over three nights, and after the third
# calls the player to the town for the last words, which end the game with the ending of a player
# who warmed the dragon.
keep_watch() {
  answer_step wait 1 366
  sleep 1
}
# A night kept, or one that ends with no living plant and hides the moon, brings the player back to
# the town, where the keeper has a word on it (the town may open it by itself, else the keeper is
# clicked): its one answer is taken, and the nights go on or begin again. False when the keeper's
# words are the finale's instead, whose first page is then on screen.
finale_shown=""
night_told() {
  open_holder "night_day_$day"
  if answer_row_shown 366; then
    click 420 366
    sleep 1.5
    return 0
  fi
  finale_shown=1
  return 1
}
finale_to_end() {
  local page
  [ -n "$finale_shown" ] || open_holder finale
  for page in 1 2; do
    click 574 396
    sleep 1
    story_shown_now "holder_finale_$((page + 1))"
  done
  click 420 366
  story_shown "root/message_screen" all_quests_done
  click 400 359
  ending_to_map win_var_2_comics 3
}

# The town buttons' centres on the global map.
town_x=(0 196 296 466 606 606)
town_y=(0 418 218 288 188 418)

begin 1
known_player_to_menu menu
route_load_autosave_to_map
click "${town_x[$location]}" "${town_y[$location]}"
# The first visit's comic comes over the town.
frame_shown "root/location_${location}_comix" first_visit_comic
xdotool key Escape
# The town comes back from under the comic; the player has learnt to talk to its people.
deadline=$((SECONDS + timeout_s))
until [ "$(top_now)" = root/town_screen ]; do
  [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no town after the comic"; }
  answer_and_take
  sleep 0.1
done
for aside in ${first_asides[$location]:-}; do
  # The town's people fade in before they listen: the talker is clicked until its dialog opens.
  dialogs="$(frames_of "$dialog_screen")"
  deadline=$((SECONDS + timeout_s))
  until [ "$(frames_of "$dialog_screen")" -gt "$dialogs" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the $aside did not listen"; }
    click 680 410
    sleep 1
  done
  frame_shown "$dialog_screen" "aside_$aside"
  click 420 366
  close_reply "aside_${aside}_reply"
done
answer_mayor ${first_step[$location]} 347
sleep 1
screenshot
save after_ask
click 716 566
frame_shown "root/shop_screen_farm" farm_shop
answer_and_shoot
buy_offers
plant_beds
story_shown_now farm_shop_bought
start_day_from_shop farm_day_1
day=1
won=""
while [ -z "$won" ]; do
  [ "$day" -le "$max_days" ] || fail "the quest's goods were not gathered in $max_days days"
  play_day "$day"
  leave_day "$day"
  case "$where" in
    town) visit_town ;;
    shop)
      story_shown "root/shop_screen_farm" "farm_shop_day_$((day + 1))"
      replant_dead_beds
      start_day_from_shop "farm_day_$((day + 1))"
      ;;
  esac
  day=$((day + 1))
done
kill -TERM "$gpid"
finish_game 1
check_game_log
echo "location-run $location: won in $((day - 1)) farm days, $SECONDS s"
