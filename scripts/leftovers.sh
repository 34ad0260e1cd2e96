#!/usr/bin/env bash
# Lists the processes of this user that a run under the folders FOLDER... left alive: an X server,
# a window manager or the game working in one of them (the scripted runs copy the game elsewhere,
# but start it from their own folder), or any program run from one of them. Those still alive
# after 5 s are printed (pid, name, folder, command) and the status is 1; with --end they are
# ended as well (a plain kill, then outright after 5 s), so that none keeps its caller waiting.
#   scripts/leftovers.sh [--end] FOLDER...
set -euo pipefail
end=0
[ "${1:-}" != --end ] || { end=1; shift; }
[ $# -gt 0 ] || { echo "usage: leftovers.sh [--end] FOLDER..." >&2; exit 2; }
folders=()
for folder in "$@"; do
  [ -d "$folder" ] && folders+=("$(cd "$folder" && pwd -P)")
done
[ ${#folders[@]} -gt 0 ] || exit 0

under() {
  local folder
  for folder in "${folders[@]}"; do
    case "$1" in "$folder" | "$folder"/*) return 0 ;; esac
  done
  return 1
}
# The pids of the leftovers, one a line; this script and its callers are never among them. One
# look at every process's folder and program, then a closer one at those under the folders.
find_leftovers() {
  local pid link target name state
  { find /proc/[0-9]*/cwd /proc/[0-9]*/exe -maxdepth 0 -uid "$(id -u)" -printf '%h %f %l\n' 2>/dev/null || true; } |
    while read -r pid link target; do
      under "$target" || continue
      pid="${pid#/proc/}"
      [ "$pid" != $$ ] || continue
      read -r name <"/proc/$pid/comm" 2>/dev/null || continue
      case "$name" in Xvfb | Xorg | openbox | sunvale) ;; *) [ "$link" = exe ] || continue ;; esac
      # A zombie is its parent's to collect, and holds nothing open.
      read -r _ _ state _ <"/proc/$pid/stat" 2>/dev/null || continue
      [ "$state" = Z ] || echo "$pid"
    done | sort -u
}

deadline=$((SECONDS + 5))
while :; do
  pids="$(find_leftovers)"
  [ -n "$pids" ] || exit 0
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.2
done
echo "processes left alive under ${folders[*]}:" >&2
for pid in $pids; do
  printf '  %s %s in %s: %s\n' "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null)" "$(readlink "/proc/$pid/cwd" 2>/dev/null)" \
    "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
done
if [ "$end" = 1 ]; then
  kill $pids 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 $pids 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL $pids 2>/dev/null || true
fi
exit 1
