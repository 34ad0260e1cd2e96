#!/usr/bin/env bash
# Measures what the game costs while it shows its main menu and nothing changes: the CPU share of
# its process and how often its threads wake, every thread counted. The game plays a first start
# on an X server of its own (logos, loading, a new player named "Idle") and then sits on the main
# menu. Fails when the CPU share reaches 3% of a core or the threads wake more than 10 times a
# second. IDLE_ROAD=software starts with the option "acceleration" off (the window surface's
# shared-memory road) instead of SDL's renderer.
#   scripts/measure-idle.sh [BUILD] [seconds]
# BUILD holds the executable "sunvale" and its archives (default build/run).
set -euo pipefail
build="$(cd "${1:-build/run}" && pwd)"
seconds="${2:-10}"
timeout_s="${IDLE_TIMEOUT:-90}"

fail() { echo "measure-idle: $*" >&2; exit 2; }
source "$(dirname "$0")/game-sandbox.sh" "$build"
out="$work"
source "$(dirname "$0")/game-screens.sh"

road="renderer"
if [ "${IDLE_ROAD:-}" = software ]; then
  road="software"
  # Read at the first start, before the player's own file exists.
  printf '<root><options acceleration="false"/></root>\n' >"$run/config/config_user.cfg.xml"
fi
start_game idle
new_player_to_menu Idle
sleep 2 # let the menu settle

ticks="$(getconf CLK_TCK)"
cpu() { awk '{ print $14 + $15 }' "/proc/$gpid/stat"; }
# A wake-up is a voluntary switch (the thread slept and was woken); a thread that another process
# preempts is switched out involuntarily, which says how busy the machine is, not the game.
wakes() { cat /proc/"$gpid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
threads() { ls "/proc/$gpid/task" | wc -l; }
# Per thread: "id name switches ticks" lines, to tell where the wake-ups and the time go.
per_thread() {
  local t
  for t in /proc/"$gpid"/task/*; do
    { echo "${t##*/} $(tr -c '[:alnum:]\n' _ <"$t/comm")" \
        "$(awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }' "$t/status")" \
        "$(awk '{ print $14 + $15 }' "$t/stat")"; } 2>/dev/null || true
  done
}
cpu0="$(cpu)"
wakes0="$(wakes)"
per0="$(per_thread)"
sleep "$seconds"
cpu1="$(cpu)"
wakes1="$(wakes)"
per1="$(per_thread)"
# Threads that came and went meanwhile count in the total only.
join <(sort <<<"$per0") <(sort <<<"$per1") | awk -v s="$seconds" -v t="$ticks" '{
  printf "  thread %s (%s): %.1f wake-ups a second, %.2f%% of a core\n", $1, $2, ($6 - $3) / s, 100 * ($7 - $4) / t / s }'

awk -v c="$((cpu1 - cpu0))" -v w="$((wakes1 - wakes0))" -v t="$ticks" -v s="$seconds" -v road="$road" \
  -v n="$(threads)" 'BEGIN {
  share = 100 * c / t / s; rate = w / s
  printf "main menu, %s road: CPU %.2f%% of a core, %d threads woken %.0f times a second\n", road, share, n, rate
  if (share >= 3 || rate > 10) { print "over the idle budget (3% of a core, 10 wake-ups a second)"; exit 1 }
}'
