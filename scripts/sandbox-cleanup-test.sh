#!/usr/bin/env bash
# The scripted runs' sandbox leaves nothing behind: a run made to fail at each of its checks (after
# its X server, when its window manager ends as it starts, with the game on screen, at a time-out,
# when the game ends early), a run that passes with its game still up, a run ended by a signal and
# one killed outright, with its game running or held still, each leave no process of theirs alive, and the processes they start hold
# none of the run's own descriptors. The full-screen run, whose window manager ends as it starts,
# is checked the same way.
#   scripts/sandbox-cleanup-test.sh BUILD
set -euo pipefail
build="$(cd "${1:?usage: sandbox-cleanup-test.sh BUILD}" && pwd)"
scripts="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
runner=""
trap '[ -z "$runner" ] || kill "$runner" 2>/dev/null || true; wait; rm -rf "$tmp"' EXIT
fail() { echo "sandbox-cleanup: $*" >&2; exit 1; }

# A scripted run that stops at the step PROBE_STEP names; its own pid and its processes' go to the
# file "pids" of its folder once they are up.
cat >"$tmp/probe.sh" <<'PROBE'
set -euo pipefail
fail() { echo "probe: $*" >&2; exit 1; }
timeout_s=120
out="$PWD"
source "$PROBE_SCRIPTS/game-sandbox.sh" "$1"
[ "$PROBE_STEP" != x ] || fail "a check after the X server"
source "$PROBE_SCRIPTS/game-screens.sh"
start_window_manager
start_game probe
echo "$$ $xpid $wmpid $gpid" >pids.new
mv pids.new pids
case "$PROBE_STEP" in
game) fail "a check with the game on screen" ;;
timeout)
  timeout_s=1
  wait_for "screen that never shows" false
  ;;
ended)
  kill -KILL "$gpid"
  wait_for "the main menu" menu_shown
  ;;
pass) echo "probe: passed" ;;
wait) while :; do sleep 0.1; done ;;
held)
  # Held still as the runs hold it while they look.
  kill -STOP "$gpid"
  while :; do sleep 0.1; done
  ;;
esac
PROBE

# An openbox that ends at once, as one cut off from its X server does.
mkdir "$tmp/dead_wm"
printf '#!/bin/sh\necho "openbox: cannot open the display" >&2\nexit 1\n' >"$tmp/dead_wm/openbox"
chmod +x "$tmp/dead_wm/openbox"

# The run's descriptors that nothing it starts may hold: its input and a file it keeps open.
marker="$tmp/marker"
: >"$marker"
holds_marker() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" != "$marker" ] || return 0
  done
  return 1
}

# Runs case $1 in a folder of its own (which its processes keep as their working folder): the
# command "${@:4}" must end with status $2 and print $3; none of its processes may be left alive.
check_case() {
  local name="$1" want_status="$2" want_text="$3"
  shift 3
  local dir="$tmp/$name" status=0
  mkdir "$dir"
  (cd "$dir" && TMPDIR="$dir" "$@" 9>"$marker" <"$marker" >"$dir/out.txt" 2>&1) || status=$?
  [ "$status" = "$want_status" ] || { cat "$dir/out.txt" >&2; fail "$name: ended with status $status, not $want_status"; }
  grep -qF "$want_text" "$dir/out.txt" || { cat "$dir/out.txt" >&2; fail "$name: does not say \"$want_text\""; }
  bash "$scripts/leftovers.sh" --end "$dir" || fail "$name: left the processes above alive"
  echo "$name: ended with status $status, nothing left behind"
}
probe() { PROBE_SCRIPTS="$scripts" PROBE_STEP="$1" bash "$tmp/probe.sh" "$build"; }

check_case x_server 1 "probe: a check after the X server" probe x
PATH="$tmp/dead_wm:$PATH" check_case window_manager_ended 1 "the window manager ended as it started" probe wm
check_case game_on_screen 1 "probe: a check with the game on screen" probe game
check_case time_out 1 "no screen that never shows within 1 s" probe timeout
check_case game_ended 1 "the game ended while waiting for the main menu" probe ended
check_case passed 0 "probe: passed" probe pass
PATH="$tmp/dead_wm:$PATH" check_case fullscreen_window_manager_ended 1 "the window manager ended as it started" \
  bash "$scripts/start-to-menu-fullscreen.sh" "$build" "$tmp/fullscreen"

# A run ended by a signal, and one killed outright, while its X server, window manager and game
# are up, and one killed outright while it holds its game still (SIGSTOP), which a signal sent as
# its parent dies does not end unless it is SIGKILL; these are checked for the run's descriptors
# first.
for kind in TERM:wait KILL:wait KILL:held; do
  signal="${kind%:*}" step="${kind#*:}"
  dir="$tmp/signal_${signal}_$step"
  mkdir "$dir"
  (cd "$dir" && PROBE_SCRIPTS="$scripts" PROBE_STEP="$step" TMPDIR="$dir" exec bash "$tmp/probe.sh" "$build" \
    9>"$marker" <"$marker" >"$dir/out.txt" 2>&1) &
  runner=$!
  for _ in $(seq 1200); do
    [ -f "$dir/pids" ] || ! kill -0 "$runner" 2>/dev/null && break
    sleep 0.1
  done
  [ -f "$dir/pids" ] || { cat "$dir/out.txt" >&2; fail "signal $signal: the run did not bring its game up"; }
  read -r _ xpid wmpid gpid <"$dir/pids"
  for pid in "$xpid" "$wmpid" "$gpid"; do
    [ -d "/proc/$pid" ] || fail "signal $signal: process $pid is not up"
    ! holds_marker "$pid" || fail "signal $signal: $(cat "/proc/$pid/comm") holds a descriptor of the run that started it"
  done
  if [ "$step" = held ]; then
    state=""
    for _ in $(seq 100); do
      read -r _ _ state _ <"/proc/$gpid/stat" || true
      [ "$state" != T ] || break
      sleep 0.1
    done
    [ "$state" = T ] || fail "signal $signal: the run did not hold its game still"
  fi
  kill "-$signal" "$runner"
  # The shell's own line about a job it saw killed is no news here.
  { wait "$runner"; } 2>/dev/null || true
  runner=""
  bash "$scripts/leftovers.sh" --end "$dir" || fail "signal $signal ($step): the run left the processes above alive"
  echo "signal $signal ($step): the run held none of its caller's descriptors and left nothing behind"
done
