#!/usr/bin/env bash
# Instructions (callgrind, every thread) from the start of the game to its first frame of the main
# menu, as scripts/measure-start.sh starts it: "debug/@show_load_progress" 0, a player named by a
# first start run without valgrind. The profile is dumped as the game logs its first frame of the
# main menu (--dump-before its line writer, first call), and the game is then killed.
#   scripts/measure-start-instructions.sh [BUILD] [RUNS]      BUILD defaults to build/run, RUNS to 5
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/run}"
runs="${2:-5}"
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 2; }
source scripts/game-sandbox.sh "$build"
sandbox_for_timing
menu_mark='first frame presented with "root/main_menu" on top'
dialog_mark='first frame presented with "root/new_user" on top'
wait_for() {
  for _ in $(seq 60000); do
    grep -qF "$1" "$log" 2>/dev/null && return 0
    kill -0 "$gpid" 2>/dev/null || { cat "$work/out.txt" >&2; echo "the game ended before: $1" >&2; exit 2; }
    sleep 0.01
  done
  echo "timeout: $1" >&2; exit 2
}
rm -f "$log"
sandbox_start "$run/sunvale" >"$work/out.txt" 2>&1
gpid=$!
wait_for "$dialog_mark"
win="$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1)"
xdotool mousemove --window "$win" 796 596 type --delay 40 "Measure"
xdotool key Return
wait_for "$menu_mark"
kill "$gpid"; wait "$gpid" 2>/dev/null || true
totals=()
for i in $(seq "$runs"); do
  rm -f "$log" "$work"/cg.*
  sandbox_start valgrind --tool=callgrind --dump-before='*write_screen_line_now*' \
    --callgrind-out-file="$work/cg.%p" "$run/sunvale" >"$work/out.txt" 2>&1
  gpid=$!
  wait_for "$menu_mark"
  for _ in $(seq 3000); do ls "$work"/cg.*.1 >/dev/null 2>&1 && break; sleep 0.01; done
  sleep 1
  kill -KILL "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true
  total="$(sed -n 's/^summary: *//p;s/^totals: *//p' "$work"/cg.*.1 | head -n 1)"
  echo "run $i: $total instructions to the main menu"
  totals+=("$total")
done
median="$(printf '%s\n' "${totals[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
echo "instructions to the main menu: median $median over $runs starts"
