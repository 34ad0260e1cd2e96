# Sourced after farm-day-route.sh by the runs that play the story of the first location: the
# day's end towards the town or the farm shop, the mayor's dialogs, and the
# celebration that ends the story with the win. The caller sets prefix (the shots' prefix) and
# story_shown (saves a screen's shot).

# After the continue-day screen of day $1: its button leads to the town when the day changed
# what the mayor can be answered, else to the farm shop. Sets where to which. A medal the days
# earned comes over either a moment later: it is saved and closed. The town may open a holder's
# dialog over itself at once: that is the town too.
leave_day() {
  story_shown "root/continue_day_screen" "continue_day_$1"
  local deadline=$((SECONDS + timeout_s)) medals=0 top towns
  towns="$(frames_of root/town_screen)"
  # The last sweep's clicks may have hit the screen's button already.
  [ "$(top_now)" != "root/continue_day_screen" ] || xdotool key Return
  while :; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "neither town nor farm shop after day $1"; }
    "$while_waiting"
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
      "$dialog_screen")
        if [ "$(frames_of root/town_screen)" -gt "$towns" ]; then
          where=town
          return
        fi
        ;;
      root/screens/gain_medal_screen)
        medals=$((medals + 1))
        sleep 1
        screenshot
        save "${prefix}medal_after_day_${1}_$medals"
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
  story_shown "root/town_screen" "town_$step"
  dialogs="$(frames_of "$dialog_screen")"
  [ "$dialogs" -gt "${seen[$dialog_screen]:-0}" ] || click 680 410
  story_shown "$dialog_screen" "mayor_${step}_1"
  for page in $(seq "$phrases"); do
    click 574 396
    sleep 1
    screenshot
    save "$prefix"mayor_${step}_$((page + 1))
  done
  click 420 "$answer_y"
}

# From the town to the farm shop and on to the next farm day $1.
town_to_day() {
  story_shown "root/town_screen" "town_after_$2"
  click 716 566
  story_shown "root/shop_screen_farm" "farm_shop_day_$1"
  start_day_from_shop "$prefix"farm_day_$1
}

# The celebration closes the first chapter, not the game: the town stays on top (no word that
# every quest is done, no ending), and on the global map the next valley's town opens with its
# first visit's comic.
celebrate_to_next_valley() {
  local comics deadline=$((SECONDS + 2 * timeout_s))
  answer_mayor celebrate 1 366
  sleep 1.5
  screenshot
  save "${prefix}town_after_celebration"
  [ "$(top_now)" != root/message_screen ] || fail "the town said every quest is done while Brookhill's wait"
  comics="$(frames_of root/location_2_comix)"
  click 84 565 # Map
  sleep 2
  screenshot
  save "${prefix}map_after_chapter"
  while [ "$(frames_of root/location_2_comix)" -le "$comics" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the town of location_2 did not open"; }
    click 296 218 # Brookhill
    sleep 2
  done
  story_shown root/location_2_comix next_location_open
}

# The game's end over the global map: the ending comic $1, the high-score table, the end message
# and the $2 medals the end gained, each closed with Escape, and the map back.
ending_to_map() {
  story_shown "root/$1" ending_comic
  xdotool key Escape
  story_shown "root/highscores" high_scores
  xdotool key Escape
  story_shown "root/message_screen" game_finished
  local medal
  for medal in $(seq "$2"); do
    xdotool key Escape
    story_shown "root/screens/gain_medal_screen" "medal_$medal"
  done
  xdotool key Escape
  story_shown "$map_screen" map_after_win
}
