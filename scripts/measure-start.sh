#!/usr/bin/env bash
# Measures the time from the start of the game to the first presented frame of the main menu,
# on one core (taskset), with "debug/@show_load_progress" 0: no logos and no loading screen, the
# resource group "Common" loaded at start and the main menu pushed at once. The moment is the
# game's own log line for the first frame with "root/main_menu" on top ("debug/@disable_log" 0).
# The first run warms the file cache and makes the player's profile (a name typed into the
# new-player dialog, so that the later starts show the main menu alone); it is reported apart.
# The median of the others is compared with the target of 300 ms (exit status 1 above it). Beside
# the time, each run reports the processor time the game used until then (user and system), which
# other work on the machine does not inflate, and the first run says which drawing road the game
# took.
#   scripts/measure-start.sh [BUILD] [RUNS]      BUILD defaults to build/run, RUNS to 5
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/run}"
runs="${2:-5}"
target_ms=300
source scripts/game-sandbox.sh "$build"
sandbox_for_timing
menu_mark='first frame presented with "root/main_menu" on top'
dialog_mark='first frame presented with "root/new_user" on top'
# Waits for the game's log line; ms = the milliseconds from start (ns) to the moment it was seen.
wait_for_line() {
  while ! grep -qF "$1" "$log" 2>/dev/null; do
    kill -0 "$gpid" 2>/dev/null || { cat "$work/out.txt" >&2; echo "the game ended before: $1" >&2; exit 2; }
    [ $(( ($(now_ns) - $2) / 1000000 )) -lt 60000 ] || { echo "not within 60 s: $1" >&2; exit 2; }
    sleep 0.002
  done
  ms=$(( ($(now_ns) - $2) / 1000000 ))
  cpu_ms=$(awk -v tck="$ticks" '{ print int(($14 + $15) * 1000 / tck) }' "/proc/$gpid/stat" 2>/dev/null || echo "?")
}
# One start, to the main menu; the first start also names the new player.
measure_once() {
  rm -f "$log"
  local start
  start="$(now_ns)"
  sandbox_start taskset -c 0 "$run/sunvale" >"$work/out.txt" 2>&1
  gpid=$!
  if [ "${1:-}" = first ]; then
    wait_for_line "$dialog_mark" "$start"
    local win
    win="$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1)"
    xdotool mousemove --window "$win" 796 596 type --delay 40 "Measure"
    xdotool key Return
  fi
  wait_for_line "$menu_mark" "$start"
  kill "$gpid" 2>/dev/null || true
  wait "$gpid" 2>/dev/null || true
  gpid=""
}

measure_once first
echo "first run (cold, a new player named): $ms ms, processor $cpu_ms ms"
sed -n 's/^Drawing road is *//p' "$work/out.txt" | tail -n 1 | sed 's/^/drawing road: /'
times=()
cpus=()
for i in $(seq "$runs"); do
  measure_once
  times+=("$ms")
  cpus+=("$cpu_ms")
  echo "run $i: $ms ms, processor $cpu_ms ms"
done
cpu_median="$(printf '%s\n' "${cpus[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
echo "processor time to the main menu: median $cpu_median ms"
median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
echo "start to main menu on one core: median $median ms over $runs runs (target under $target_ms ms)"
[ "$median" -lt "$target_ms" ]
