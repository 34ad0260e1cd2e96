#!/usr/bin/env bash
# Measures what the game costs while it shows a still screen: the CPU share of its process and
# how often its main thread wakes. Fails when the CPU share reaches 3% of a core or the main
# thread wakes more than twice the update rate (100 updates a second).
#   scripts/measure-idle.sh [executable] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/run/sunvale}"
seconds="${2:-10}"
[ -x "$binary" ] || { echo "no executable at $binary (build the run preset first)" >&2; exit 2; }

home="$(mktemp -d)"
xpid=""
cleanup() {
  [ -n "${gpid:-}" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# A real X server when there is one to start, so that the window system really waits for events.
if [ -z "${IDLE_DUMMY:-}" ] && command -v Xvfb >/dev/null; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ xpid <&3
  read -r number <&3
  export DISPLAY=":$number" SDL_VIDEODRIVER=x11
else
  export SDL_VIDEODRIVER=dummy
fi
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

"$binary" >"$home/out.txt" 2>&1 &
gpid=$!
for _ in $(seq 600); do
  [ -e "$home/sunvaletidemutex.lock" ] && break
  sleep 0.1
done
[ -e "$home/sunvaletidemutex.lock" ] || { echo "the game did not start" >&2; cat "$home/out.txt" >&2; exit 2; }
sleep 2 # let start-up settle

ticks="$(getconf CLK_TCK)"
cpu() { awk '{ print $14 + $15 }' "/proc/$gpid/stat"; }
wakes() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$gpid/task/$gpid/status"; }
cpu0="$(cpu)"; wakes0="$(wakes)"
sleep "$seconds"
cpu1="$(cpu)"; wakes1="$(wakes)"

awk -v c="$((cpu1 - cpu0))" -v w="$((wakes1 - wakes0))" -v t="$ticks" -v s="$seconds" -v driver="$SDL_VIDEODRIVER" 'BEGIN {
  share = 100 * c / t / s; rate = w / s
  printf "video driver %s: CPU %.2f%% of a core, main thread woken %.0f times a second\n", driver, share, rate
  if (share >= 3 || rate > 200) { print "over the idle budget (3% of a core, 200 wake-ups a second)"; exit 1 }
}'
