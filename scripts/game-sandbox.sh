# Sourced by the scripts that run the game: a scratch folder with a copy of the game (the
# executable and its archives from the build folder $1), so that its configuration, log and
# player files are the script's own, a home of its own, and an X server of its own when Xvfb is
# installed (else SDL's dummy video driver). Everything goes at exit, on a signal as on a failed
# check: the X server, a window manager and the game are started through sandbox_start, and the
# cleanup ends every process the script still runs in the background. Sets work, run (the copy's
# folder), title (the window's title, the text "root/app/@title" of the build's data) and gpid
# (the game's process, for the caller to fill). A script keeps this exit trap: it does not set its
# own.
sandbox_build="$1"
for file in sunvale main.pak xml.pak; do
  [ -f "$sandbox_build/$file" ] || { echo "no $file in $sandbox_build (build it first)" >&2; exit 2; }
done

title="$(sed -n 's/.*<app title="\([^"]*\)".*/\1/p' "$sandbox_build/xml/en/en.xml" 2>/dev/null | head -n 1)"
[ -n "$title" ] || { echo "no window title (root/app/@title) in $sandbox_build/xml/en/en.xml" >&2; exit 2; }

work="$(mktemp -d)"
run="$work/run"
xpid=""
gpid=""
# Ends the processes $1 (pids, one a line) that still run as the script's jobs: what ignores a
# plain kill for 5 s is killed outright.
sandbox_end() {
  local pids="$1"
  [ -n "$pids" ] || return 0
  # A game a run holds still (SIGSTOP) takes the signal only once it goes on.
  kill $pids 2>/dev/null
  kill -CONT $pids 2>/dev/null
  for _ in $(seq 50); do
    pids="$(jobs -pr | grep -xF "$pids")" || return 0
    sleep 0.1
  done
  kill -KILL $pids 2>/dev/null
}
# Every background process of the script, the X server last so that its clients go first. A
# failing step must not cut the cleanup short, so errors do not end it.
sandbox_cleanup() {
  set +e
  sandbox_end "$(jobs -pr | grep -vx "${xpid:-none}")"
  sandbox_end "$(jobs -pr | grep -x "${xpid:-none}")"
  wait 2>/dev/null
  rm -rf "$work"
}
trap sandbox_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts "$@" in the background as a process of the sandbox ($! is its pid), holding none of the
# caller's descriptors: its input is empty, its output goes where the call redirects it, and every
# other descriptor is closed, so that nothing it keeps open holds up whoever reads the caller's
# output. A script killed outright runs no cleanup: the process then gets SIGTERM as its parent
# dies, so it is called from the script itself, not from a subshell. With --held first, the process
# is one the run may hold still (SIGSTOP), which would keep a SIGTERM pending for ever: it gets
# SIGKILL instead, which ends a stopped process too.
sandbox_pdeathsig=""
setpriv --help 2>/dev/null | grep -q -- --pdeathsig && sandbox_pdeathsig=1
sandbox_start() {
  local guard=() signal=TERM
  [ "$1" != --held ] || { signal=KILL; shift; }
  [ -z "$sandbox_pdeathsig" ] || guard=(setpriv --pdeathsig "$signal")
  (
    for fd in /proc/"$BASHPID"/fd/*; do
      fd="${fd##*/}"
      [ "$fd" -le 2 ] || exec {fd}>&-
    done
    exec "${guard[@]}" "$@" </dev/null
  ) &
}

mkdir -p "$run/config" "$work/home"
cp "$sandbox_build/sunvale" "$sandbox_build/main.pak" "$sandbox_build/xml.pak" "$run/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_RUNTIME_DIR="$work/home" SDL_AUDIODRIVER=dummy
# The X client libraries keep allocations that the leak checker would report at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# The server picks a free display and tells its number, so runs side by side never share one.
# The screen is the window's size, so full screen and windowed both show the game at (0, 0), unless
# SANDBOX_SCREEN names another ("1280x720x24").
# The server never resets when its last client leaves: a client connecting as another leaves (a
# window manager started while xprop looks for it) would be cut off by the reset.
if command -v Xvfb >/dev/null; then
  sandbox_start Xvfb -displayfd 1 -noreset -screen 0 "${SANDBOX_SCREEN:-800x600x24}" -nolisten tcp \
    >"$work/display" 2>"$work/xvfb.txt"
  xpid=$!
  for _ in $(seq 300); do
    grep -q '^[0-9][0-9]*$' "$work/display" && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  number="$(grep -x '[0-9][0-9]*' "$work/display")" || { cat "$work/xvfb.txt" >&2; echo "Xvfb did not start" >&2; exit 2; }
  export DISPLAY=":$number" SDL_VIDEODRIVER=x11
else
  export SDL_VIDEODRIVER=dummy
fi

# For the scripts that time the game on one core: they need taskset, xdotool and Xvfb; the game
# logs its first frames ("debug/@disable_log" 0) and starts without logos or loading screen. Sets
# log (the game's log file) and ticks (the clock ticks of /proc's times a second).
sandbox_for_timing() {
  local tool
  for tool in taskset xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages/start-to-menu.txt)" >&2; exit 2; }
  done
  [ "$SDL_VIDEODRIVER" = x11 ] || { echo "Xvfb is missing (package xvfb)" >&2; exit 2; }
  cat >"$run/config/config.cfg.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<root>
  <debug disable_log="0" show_load_progress="0"/>
</root>
XML
  log="$run/sunvale.log"
  ticks="$(getconf CLK_TCK)"
}
now_ns() { date +%s%N; }

# Every farm day of the locations $2... lasts $1 seconds in the starts to come, for a run whose
# checks do not lean on a day's length: a data patch in the game's own patch folder
# ("quests/<name>/" beside the program, with its "version.dat"), which the game reads at its start
# as it reads any patch. The fixed "time" also wins over a day length a saved game brings.
sandbox_short_days() {
  local seconds="$1" location patch="$run/quests/short_days"
  shift
  mkdir -p "$patch"
  printf '<?xml version="1.0" encoding="utf-8"?>\n<version ver="1.0"/>\n' >"$patch/version.dat"
  for location in "$@"; do
    printf '<?xml version="1.0" encoding="utf-8"?>\n<farm time="%s" min_time="%s" inc_time="0" max_time="%s"/>\n' \
      "$seconds" "$seconds" "$seconds" >"$patch/$location.xml"
  done
}

# The game's log for the starts to come ("debug/@disable_log" 0), beside its copy, so that
# check_game_log has it to read. Sets log.
sandbox_log_on() {
  cat >"$run/config/config.cfg.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<root>
  <debug disable_log="0"/>
</root>
XML
  log="$run/sunvale.log"
}

# Fails the run (through the caller's fail) when the game's log or its output shows a text the
# texts file lacks, a sound or picture that is missing, or an error; the offending lines are
# printed. A configuration file that is not there yet is logged at a first start and is no fault
# of the run (a damaged one has a line of its own). Each start writes its log anew, so it is
# called after each start (finish_game does) and at a run's end.
check_game_log() {
  local file lines found=""
  for file in "${log:-$run/sunvale.log}" "$work"/out*.txt; do
    [ -f "$file" ] || continue
    lines="$(grep -nE 'missing text "|Sound not found|resource not found|not found!|no picture|cannot be read|error:' "$file" |
      grep -vE 'Cannot load (application|user) configuration file$' || true)"
    [ -z "$lines" ] || found+="$file:"$'\n'"$lines"$'\n'
  done
  [ -z "$found" ] && return 0
  echo "$found" >&2
  fail "the game's log shows a missing text, sound or picture or an error (lines above)"
}

# The farm shop's first seed, in window $1 under the empty bed whose Plant button is at x = $2: the
# button opens the seed list in a balloon that closes when the pointer leaves it, so the pointer
# rests on each spot and stays on the list for Camomile, its second line.
open_seed_list() {
  xdotool mousemove --window "$1" "$2" 463
  sleep 0.3
  xdotool click 1
  sleep 1
}
choose_camomile() {
  xdotool mousemove --window "$1" $(($2 - 62)) 437
  sleep 0.3
  xdotool click 1
  sleep 0.2
  xdotool mousemove --window "$1" 796 596
  sleep 1
}
