# Sourced by farm-day-run.sh: the way between the main menu and the farm, in one place. Play
# opens the farm of the first location straight away today; once a global map and a town come
# before it, only these steps change. Each waits for the screen it leads to (frame_shown, from
# the caller, waits for the game's log line of a screen's first frame) and saves its screenshot.

# Play without a saved game: the difficulty dialog, Casual, the farm.
route_new_game_to_farm() {
  click 100 178
  frame_shown "root/screens/select_difficult_screen" difficulty
  click 304 345 # no tutorial hints: they hold the day while they show
  click 330 278
  frame_shown "root/game_screen" farm_first_day
}

# The day's end: the continue-day screen, then its button leads to the next day on the farm.
route_next_day() {
  frame_shown "root/continue_day_screen" "continue_day_$1"
  xdotool key Return
  frame_shown "root/game_screen" "farm_day_$(($1 + 1))"
}

# Play with a saved game: the new-or-continue dialog, Load, the load screen, the autosave (the
# first line), Yes to its question when one is asked, and the main menu loads it: the farm again.
route_load_autosave_to_farm() {
  click 100 178
  frame_shown "root/new_or_continue_game" new_or_continue
  click 330 342
  frame_shown "root/screens/load_game" load_game
  local farms questions deadline=$((SECONDS + timeout_s))
  farms="$(frames_of root/game_screen)"
  questions="$(frames_of root/message_screen)"
  click 310 165
  while [ "$(frames_of root/game_screen)" -le "$farms" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the autosave did not load within $timeout_s s"
    if [ "$(frames_of root/message_screen)" -gt "$questions" ]; then
      frame_shown "root/message_screen" load_question
      click 330 360
      break
    fi
    sleep 0.05
  done
  frame_shown "root/game_screen" farm_loaded
}
