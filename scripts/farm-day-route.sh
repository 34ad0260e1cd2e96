# Sourced by farm-day-run.sh: the way between the main menu and the farm, in one place: the
# difficulty, the intro comic, the global map, the first town and its farm shop, whose start-day
# button opens the farm day. Each step waits for the screen it leads to (frame_shown, from the
# caller, waits for the game's log line of a screen's first frame) and saves its screenshot.

# The global map and the game menu name no picture group of their own: their log line names "".
map_screen=""
dialog_screen="root/quest_dialog"

# Whether the medal on top shows its Back button, on a fresh shot: the button shows only once the
# medal has landed and its text stands still.
medal_back_shown() {
  [ "$(top_now)" = root/screens/gain_medal_screen ] || return 1
  screenshot
  screen_near 360 530 "216 168 104" 12
}

# The farm shop's start-day button; a start-day warning (low water, little storage room) is
# answered Yes. The medals the last day won come over the shop one after another a moment after it
# opens and may take the click: each one's Back button, once shown, closes it, and the button is
# pressed again. Waits for the farm day $1.
start_day_from_shop() {
  local farms questions medal_click="" deadline=$((SECONDS + timeout_s))
  farms="$(frames_of root/game_screen)"
  questions="$(frames_of root/message_screen)"
  click 650 560
  while [ "$(frames_of root/game_screen)" -le "$farms" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no farm day within $timeout_s s"; }
    "$while_waiting"
    if [ "$(frames_of root/message_screen)" -gt "$questions" ]; then
      frame_shown "root/message_screen" "start_day_warning_$1"
      click 330 360
      questions="$(frames_of root/message_screen)"
    fi
    case "$(top_now)" in
      root/screens/gain_medal_screen)
        if [ -z "$medal_click" ]; then
          screenshot
          save "medal_before_$1"
          medal_click=0
        elif [ "$SECONDS" -gt "$medal_click" ] && medal_back_shown; then
          click 400 519
          medal_click="$SECONDS"
        fi
        ;;
      root/shop_screen_farm)
        if [ -n "$medal_click" ]; then
          medal_click=""
          click 650 560
        fi
        ;;
    esac
    sleep 0.05
  done
  frame_shown "root/game_screen" "$1"
}

# The start plants stand on beds chosen at random: the Plant panel (light, as in the shop's
# panels) shows under the empty one.
plant_first_seed() {
  local x bed=""
  for x in 305 425 545; do
    if screen_near $((x - 40)) 440 "243 227 184" 12; then
      bed="$x"
      break
    fi
  done
  [ -n "$bed" ] || { save timeout; fail "no Plant button under an empty bed"; }
  open_seed_list "$win" "$bed"
  screenshot
  save seed_list
  choose_camomile "$win" "$bed"
  screenshot
  save seed_bought
}

# Play without a saved game: the difficulty dialog, Casual, the intro comic, the global map, the
# first town, its farm shop; the first seed is bought on a bed, then the day starts.
route_new_game_to_farm() {
  click 100 178
  frame_shown "root/screens/select_difficult_screen" difficulty
  click 304 345 # no tutorial hints: they hold the day while they show
  click 330 278
  frame_shown "root/first_comics" intro_comic
  xdotool key Escape
  frame_shown "$map_screen" global_map
  click 196 418 # the first town
  frame_shown "root/town_screen" town
  click 680 410 # the mayor: his welcome opens the farm
  frame_shown "$dialog_screen" mayor_1
  click 574 396 # next page
  sleep 1
  screenshot
  save mayor_2
  click 574 396
  sleep 1
  screenshot
  save mayor_3
  click 420 347 # "Gladly!"
  sleep 1
  screenshot
  save mayor_4
  click 716 566 # to the farm
  frame_shown "root/shop_screen_farm" farm_shop
  plant_first_seed
  start_day_from_shop farm_first_day
}

# The day's end: the continue-day screen, then its button leads back to the farm shop (or to the
# town when the day changed its quests), and the shop's start-day button to the next day. The
# medals the day won show first, one after another; each one's Back button, once shown, closes it.
route_next_day() {
  frame_shown "root/continue_day_screen" "continue_day_$1"
  local towns medals medal_click="" deadline=$((SECONDS + timeout_s))
  towns="$(frames_of root/town_screen)"
  medals="$(frames_of root/screens/gain_medal_screen)"
  xdotool key Return
  while [ "$(frames_of root/shop_screen_farm)" -le "${seen[root/shop_screen_farm]:-0}" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no farm shop after day $1"; }
    if [ "$(frames_of root/screens/gain_medal_screen)" -gt "$medals" ]; then
      medals="$(frames_of root/screens/gain_medal_screen)"
      frame_shown "root/screens/gain_medal_screen" "medal_after_day_$1"
      medal_click=0
    fi
    if [ -n "$medal_click" ] && [ "$SECONDS" -gt "$medal_click" ] && medal_back_shown; then
      click 400 519
      medal_click="$SECONDS"
    fi
    if [ "$(frames_of root/town_screen)" -gt "$towns" ]; then
      towns="$(frames_of root/town_screen)"
      frame_shown "root/town_screen" "town_after_day_$1"
      click 716 566
    fi
    sleep 0.05
  done
  frame_shown "root/shop_screen_farm" "farm_shop_after_day_$1"
  start_day_from_shop "farm_day_$(($1 + 1))"
}

# The in-game menu over the farm (Escape); it names no picture group either. Its shot is $1.
open_game_menu() {
  xdotool key Escape
  frame_shown "$map_screen" "$1"
}

# Saves the farm's game to the numbered slot 1 through the game menu's Save and the save screen:
# an empty slot ($1 "empty") is written at once, a filled one after Yes to its question; the
# saved message's OK leads back to the farm. The shots are named after $1.
save_to_first_slot() {
  open_game_menu "game_menu_save_$1"
  click 400 271
  frame_shown "root/screens/save_game" "save_game_$1"
  click 310 169
  if [ "$1" != empty ]; then
    frame_shown "root/message_screen" "save_question_$1"
    click 330 360 # Yes
  fi
  frame_shown "root/message_screen" "saved_message_$1"
  click 400 359 # OK
  frame_shown "root/game_screen" "farm_after_save_$1"
}

# The game menu's Main menu button: the game is saved and closed, and the main menu comes back.
quit_to_main_menu() {
  open_game_menu game_menu_exit
  click 400 449
  frame_shown "root/main_menu" main_menu_after_game
}

# Play with a saved game: the new-or-continue dialog, Load, the load screen, then the line at
# height $1 (shots named after $2), Yes to its question when one is asked, and the main menu loads
# it: a game saved on the farm reopens there, over its town and the map; one saved on the map
# ($3 the map's screen "") reopens on the map.
load_line_to_farm() {
  local target="${3-root/game_screen}"
  click 100 178
  frame_shown "root/new_or_continue_game" "new_or_continue_$2"
  click 330 342
  frame_shown "root/screens/load_game" "load_game_$2"
  local farms questions deadline=$((SECONDS + timeout_s))
  farms="$(frames_of "$target")"
  questions="$(frames_of root/message_screen)"
  click 310 "$1"
  while [ "$(frames_of "$target")" -le "$farms" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the $2 did not load within $timeout_s s"
    if [ "$(frames_of root/message_screen)" -gt "$questions" ]; then
      frame_shown "root/message_screen" "load_question_$2"
      click 330 360
      break
    fi
    sleep 0.05
  done
  frame_shown "$target" "${target:+farm_}loaded_$2"
}

# The autosave is the load screen's first line.
route_load_autosave_to_farm() {
  load_line_to_farm 165 autosave
}

# The autosave of a game saved on the global map.
route_load_autosave_to_map() {
  load_line_to_farm 165 autosave "$map_screen"
}

# The filled numbered slots follow from the top: slot 1 alone is the second line.
route_load_first_slot_to_farm() {
  load_line_to_farm 215 slot
}

# --- Shared with the story run: the game's log, waiting for screens, and playing a farm day. ---
# They need log (the game's log file), start_name (the start's name), day_timeout_s and a fail
# function from the caller. A caller that plays with the tutorial hints on names in while_waiting
# what answers them while a loop waits, and in keep_clear a filter of the sweep's points ("x,y"
# words in, the ones free to click out).
while_waiting="${while_waiting:-:}"
keep_clear="${keep_clear:-echo}"

# The game logs the first frame of each screen on top into log.
log_screens() { sandbox_log_on; }

# The screen on top now: the last whose first frame the game logged.
top_now() {
  # A game held still writes nothing: what it had shown when it was held still stands.
  [ -z "${game_held:-}" ] || { echo "$held_top"; return; }
  awk -v key='first frame presented with "' 'index($0, key) { t = $0 }
    END { if (t != "") { sub(/.*with "/, "", t); sub(/" on top.*/, "", t); print t } }' "$log" 2>/dev/null
}

# How often the game has logged the first frame of the screen $1 in this start.
frames_of() {
  local n
  n="$(grep -cF "first frame presented with \"$1\" on top" "$log" 2>/dev/null || true)"
  echo "${n:-0}"
}
# Whether the fade-in of the screen $1 ended since its last first frame: until then it takes no
# press.
faded_in() {
  awk -v first="first frame presented with \"$1\" on top" -v faded="fade-in ended with \"$1\" on top" '
    index($0, first) { f = NR } index($0, faded) { e = NR } END { exit !(f && e > f) }' "$log" 2>/dev/null
}
declare -A seen=()
# Waits for a new first frame of the screen $1, lets its fade end and saves the screenshot $2.
frame_shown() {
  # A screen without a picture group logs "": it is kept under that name.
  local screen="$1" key="${1:-\"\"}"
  local before="${seen[$key]:-0}" deadline=$((SECONDS + timeout_s))
  while [ "$(frames_of "$screen")" -le "$before" ]; do
    kill -0 "$gpid" 2>/dev/null || { cat "$work/out-$start_name.txt" >&2; fail "the game ended while waiting for $screen"; }
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no $screen within $timeout_s s"; }
    "$while_waiting"
    sleep 0.1
  done
  seen[$key]="$(frames_of "$screen")"
  settle_on "$screen"
  screenshot
  save "$2"
}
# Waits until the fade-in of the screen $1 on top has ended (a busy game draws its frames slowly)
# and a second more, as long as the runs always gave a screen, unless another screen came on top
# meanwhile: a shot then shows the screen whole, and a click reaches it.
settle_on() {
  local deadline=$((SECONDS + timeout_s))
  until faded_in "$1" || [ "$(top_now)" != "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the fade-in of $1 did not end within $timeout_s s"; }
    sleep 0.1
  done
  sleep 1
}
# A start of the game named $1, its log begun anew.
begin() {
  start_name="$1"
  seen=()
  rm -f "$log"
  start_game "$1"
}

# One sweep of clicks over the beds and the plants above them, the mayor's place left out; with
# gather_flowers set, first over the products hanging on the start beds' flowers (ten of them bring
# the mayor's harvest, which the farm-day run does not play) at flower_spots ("dx,y" from each bed's
# Plant button; a camomile's or a tulip's by default). The clicks go a row at a time and stop
# once the day's end shows, and the continue-day screen's button is left out too: clicks queued past
# the day's end would press it and go on over the farm shop, where they open a bed's seed list and
# buy whatever lies under them.
# The game is held still (game_hold) while the run looks at it and runs for a fixed share of a
# second after each row of clicks, so that how much of the day passes between two rows does not
# hang on how fast the machine lets the run look: a busy machine would otherwise miss products and
# pests, and a quiet one water more often than a busy one, which ripens the plants another way.
gather_flowers="${gather_flowers:-}"
flower_spots="${flower_spots:--33,296 -7,296 -33,306 -7,306}"
row_seconds="${row_seconds:-0.3}"
sweep() {
  local ends="$1" rows=() row x y spot
  if [ -n "$gather_flowers" ]; then
    row=""
    for x in 305 425 545; do
      for spot in $flower_spots; do
        row+="$((x + ${spot%,*})),${spot#*,} "
      done
    done
    rows+=("$row")
  fi
  for y in 320 345 370 395 420 445; do
    row=""
    for x in 215 245 275 305 335 365 395 425 455 485 515 545 575 605; do
      if [ "$x" -ge 335 ] && [ "$x" -le 470 ] && [ "$y" -lt 380 ]; then continue; fi
      row+="$x,$y "
    done
    rows+=("$row")
  done
  for row in "${rows[@]}"; do
    game_hold
    [ "$(frames_of root/continue_day_screen)" -lt "$ends" ] || return 0
    # A screen over the farm (a hint, a medal, the Level up panel) is answered with the game
    # running; what waits on the farm itself is looked at with the game still.
    [ "$(top_now)" = root/game_screen ] || game_go
    "$while_waiting"
    game_hold
    local args=() point
    for point in $("$keep_clear" $row); do
      args+=(mousemove --window "$win" "${point%,*}" "${point#*,}" click 1)
    done
    game_go
    xdotool "${args[@]}" sleep "$row_seconds" 2>/dev/null || true
  done
}
# Holds the game still (SIGSTOP) or lets it run again (SIGCONT). Held, it draws nothing and its
# clock jumps at most a few steps when it goes on; the X server keeps the window's picture and
# queues the clicks sent meanwhile.
# While it is held, the screen on top and the balloons shown are read from the log once.
game_held=""
held_top=""
held_balloons=""
game_hold() {
  [ -z "$game_held" ] || return 0
  kill -STOP "$gpid" 2>/dev/null || return 0
  held_top="$(top_now)"
  held_balloons=""
  ! declare -F balloons_now >/dev/null || held_balloons="$(balloons_now)"
  game_held=1
}
game_go() {
  [ -n "$game_held" ] || return 0
  kill -CONT "$gpid" 2>/dev/null
  game_held=""
}
# A medal won while the day runs shows over the field: it is saved and closed by Enter; the day
# waits under it.
medals_on_farm=0
close_medal_on_farm() {
  [ "$(top_now)" = root/screens/gain_medal_screen ] || return 0
  medals_on_farm=$((medals_on_farm + 1))
  sleep 1
  screenshot
  save "${prefix:-}medal_on_day_${1}_$medals_on_farm"
  [ "$(top_now)" != root/screens/gain_medal_screen ] || xdotool key Return
  sleep 0.5
}
# Plays the farm day $1 to its end: sweeps until the continue-day screen comes.
play_day() {
  local ends="$(( ${seen[root/continue_day_screen]:-0} + 1 ))" deadline=$((SECONDS + day_timeout_s)) shot_taken=""
  win="$(xdotool search --onlyvisible --name "^${title}\$" | tail -n 1)"
  while [ "$(frames_of root/continue_day_screen)" -lt "$ends" ]; do
    kill -0 "$gpid" 2>/dev/null || { cat "$work/out-$start_name.txt" >&2; fail "the game ended on day $1"; }
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "day $1 did not end within $day_timeout_s s"; }
    close_medal_on_farm "$1"
    sweep "$ends"
    if [ -z "$shot_taken" ] && [ "$SECONDS" -ge $((deadline - day_timeout_s + 30)) ]; then
      screenshot
      save "${prefix:-}farm_day_${1}_played"
      shot_taken=1
    fi
    game_go
  done
  game_go
  xdotool mousemove --window "$win" 796 596 2>/dev/null || true
}

# A start of a known player: the logos skipped, the bar caught up, the main menu shown and saved
# as $1.
known_player_to_menu() {
  wait_for "logo" logo_shown
  skip_logos
  wait_for "loading bar" near 400 100 "0 0 0" 8
  click 400 300
  frame_shown "root/main_menu" "$1"
}
