#!/usr/bin/env bash
# Measures the load of a saved farm from the main menu, on one core (taskset): from the click on
# "Continue" in the new-or-continue dialog to the first presented frame of the game screen, the
# game's own log line ("debug/@disable_log" 0). The first start makes the player and the saved
# game (a new player, Play, Casual: the difficulty writes the first autosave, the farm opens, and a
# termination signal closes the game as its window's close button does, which saves it again; Escape
# on the farm opens the game menu); each later start goes from the main menu through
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
    [ $(( ($(now_ns) - start) / 1000000 )) -lt 60000 ] || { echo "not within 60 s: $line" >&2; exit 2; }
    sleep 0.002
  done
  ms=$(( ($(now_ns) - start) / 1000000 ))
}
window() { timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | tail -n 1; }
click_at() { xdotool mousemove --window "$(window)" "$1" "$2" click 1 mousemove --window "$(window)" 796 596; }
launch() {
  rm -f "$log"
  taskset -c 0 "$run/sunvale" >"$work/out.txt" 2>&1 &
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
click_at 330 278 # Casual: the first autosave, then the farm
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
