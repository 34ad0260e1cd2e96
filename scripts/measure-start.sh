#!/usr/bin/env bash
# Measures the time from the start of the game to the first presented frame of the main menu,
# on one core (taskset), with "debug/@show_load_progress" 0: no logos and no loading screen, the
# resource group "Common" loaded at start and the main menu pushed at once. The moment is the
# game's own log line for the first frame with "root/main_menu" on top ("debug/@disable_log" 0).
# The first run warms the file cache and is reported apart; the median of the others is compared
# with the target of 300 ms (exit status 1 above it).
#   scripts/measure-start.sh [BUILD] [RUNS]      BUILD defaults to build/run, RUNS to 5
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/run}"
runs="${2:-5}"
target_ms=300
command -v taskset >/dev/null || { echo "taskset is missing (package util-linux)" >&2; exit 2; }

source scripts/game-sandbox.sh "$build"
cat >"$run/config/config.cfg.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<root>
  <debug disable_log="0" show_load_progress="0"/>
</root>
XML
log="$run/sunvale.log"
mark='first frame presented with "root/main_menu" on top'
now_ns() { date +%s%N; }
# One start: ms = the milliseconds from the launch to the log line.
measure_once() {
  rm -f "$log"
  local start end
  start="$(now_ns)"
  taskset -c 0 "$run/sunvale" >"$work/out.txt" 2>&1 &
  gpid=$!
  while ! grep -qF "$mark" "$log" 2>/dev/null; do
    kill -0 "$gpid" 2>/dev/null || { cat "$work/out.txt" >&2; echo "the game ended before the main menu" >&2; exit 2; }
    [ $(( ($(now_ns) - start) / 1000000 )) -lt 60000 ] || { echo "no main menu within 60 s" >&2; exit 2; }
    sleep 0.002
  done
  end="$(now_ns)"
  kill "$gpid" 2>/dev/null || true
  wait "$gpid" 2>/dev/null || true
  gpid=""
  ms=$(( (end - start) / 1000000 ))
}

measure_once
echo "first run (cold): $ms ms"
times=()
for i in $(seq "$runs"); do
  measure_once
  times+=("$ms")
  echo "run $i: $ms ms"
done
median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
echo "start to main menu on one core: median $median ms over $runs runs (target under $target_ms ms)"
[ "$median" -lt "$target_ms" ]
