#!/usr/bin/env bash
# Measures the load of a saved farm from the main menu, on one core (taskset): from the click on
# "Continue" in the new-or-continue dialog to the first presented frame of the game screen, the
# game's own log line ("debug/@disable_log" 0). The first start makes the player and the saved
# game (a new player, Play, Casual, the map, the first town, its farm shop and a first seed, the
# farm day; a termination signal closes the game as its window's close button does, which saves it
# on the farm); each later start goes from the main menu through
# Play and Continue to the farm and is measured. The median is compared with the target of 300 ms
# (exit status 1 above it); each run also reports the processor time the game used for the load.
#   scripts/measure-load.sh [BUILD] [RUNS]      BUILD defaults to build/run, RUNS to 5
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/run}"
runs="${2:-5}"
target_ms=300
source scripts/game-sandbox.sh "$build"
sandbox_for_timing
cpu_now() { awk -v tck="$ticks" '{ print int(($14 + $15) * 1000 / tck) }' "/proc/$gpid/stat"; }
count_lines() {
  local n
  n="$(grep -cF "$1" "$log" 2>/dev/null || true)"
  echo "${n:-0}"
}
frame_of() { echo "first frame presented with \"$1\" on top"; }
# Waits for the n-th log line of the first frame of the screen $1 (n = $2); ms = milliseconds from $3.
wait_for_frame() {
  local line start="$3"
  line="$(frame_of "$1")"
  while [ "$(count_lines "$line")" -lt "$2" ]; do
    kill -0 "$gpid" 2>/dev/null || { cat "$work/out.txt" >&2; echo "the game ended before: $line" >&2; exit 2; }
    [ $(( ($(now_ns) - start) / 1000000 )) -lt 60000 ] || { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >/tmp/ml-fail.png; echo "not within 60 s: $line" >&2; exit 2; }
    sleep 0.002
  done
  ms=$(( ($(now_ns) - start) / 1000000 ))
}
window() { timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | tail -n 1; }
# The pointer rests on the spot a moment first: the town's holders answer only a hovered press.
click_at() {
  local win
  win="$(window)"
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.1
  xdotool mousemove --window "$win" 796 596
}
launch() {
  rm -f "$log"
  sandbox_start taskset -c 0 "$run/sunvale" >"$work/out.txt" 2>&1
  gpid=$!
}
# Stops the game with the signal $1: TERM closes it as its window's close button does, which saves
# it; KILL leaves the saved farm as it was for the next run.
stop() {
  kill "-$1" "$gpid" 2>/dev/null || true
  wait "$gpid" 2>/dev/null || true
  gpid=""
}

# The player and the saved farm.
launch
wait_for_frame "root/new_user" 1 "$(now_ns)"
xdotool mousemove --window "$(window)" 796 596 type --delay 40 "Measure"
xdotool key Return
wait_for_frame "root/main_menu" 1 "$(now_ns)"
click_at 100 178 # Play: no saved game, so the difficulty
wait_for_frame "root/screens/select_difficult_screen" 1 "$(now_ns)"
sleep 1
click_at 304 345 # no tutorial hints: they would stand between the clicks and the town
click_at 330 278 # Casual: the first autosave, then the intro comic over the map
wait_for_frame "root/first_comics" 1 "$(now_ns)"
sleep 1
xdotool key Escape
wait_for_frame "" 1 "$(now_ns)" # the global map
sleep 1
click_at 196 418 # the first town
wait_for_frame "root/town_screen" 1 "$(now_ns)"
sleep 1
click_at 680 410 # the mayor's welcome: two pages, then "Gladly!" opens the farm
wait_for_frame "root/quest_dialog" 1 "$(now_ns)"
sleep 1
click_at 574 396
sleep 1
click_at 574 396
sleep 1
click_at 420 347
sleep 1
click_at 716 566 # to the farm shop
wait_for_frame "root/shop_screen_farm" 1 "$(now_ns)"
sleep 1
# The start plants stand on beds chosen at random: the Plant panel shows light under the empty one.
pixel_at() { xwd -root -silent | xwdtopnm 2>/dev/null | pamcut -left "$1" -top "$2" -width 1 -height 1 | pnmtoplainpnm | tail -n 1 | xargs; }
bed=""
for x in 305 425 545; do
  [ "$(pixel_at $((x - 40)) 470)" = "243 227 184" ] && { bed="$x"; break; }
done
[ -n "$bed" ] || { echo "no Plant button under an empty bed" >&2; exit 2; }
open_seed_list "$(window)" "$bed"
choose_camomile "$(window)" "$bed"
click_at 650 560 # the day starts: the farm
wait_for_frame "root/game_screen" 1 "$(now_ns)"
sleep 2
stop TERM
save="$(find "$work/home" -name autosave.game | head -n 1)"
[ -n "$save" ] || { echo "no autosave was written" >&2; exit 2; }
echo "saved farm: $save ($(stat -c %s "$save") bytes)"

times=()
cpus=()
for i in $(seq "$runs"); do
  launch
  wait_for_frame "root/main_menu" 1 "$(now_ns)"
  click_at 100 178 # Play: the new-or-continue dialog
  wait_for_frame "root/new_or_continue_game" 1 "$(now_ns)"
  sleep 1 # its fade
  cpu_before="$(cpu_now)"
  start="$(now_ns)"
  click_at 470 296 # Continue
  wait_for_frame "root/game_screen" 1 "$start"
  cpu_ms=$(( $(cpu_now) - cpu_before ))
  stop KILL
  times+=("$ms")
  cpus+=("$cpu_ms")
  echo "run $i: $ms ms, processor $cpu_ms ms"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "processor time of the load: median $(median "${cpus[@]}") ms"
result="$(median "${times[@]}")"
echo "saved farm loaded from the menu on one core: median $result ms over $runs runs (target under $target_ms ms)"
[ "$result" -lt "$target_ms" ]
