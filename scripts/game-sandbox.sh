# Sourced by the scripts that run the game: a scratch folder with a copy of the game (the
# executable and its archives from the build folder $1), so that its configuration, log and
# player files are the script's own, a home of its own, and an X server of its own when Xvfb is
# installed (else SDL's dummy video driver). Everything goes at exit. Sets work, run (the copy's
# folder), title (the window's title, the text "root/app/@title" of the build's data) and gpid
# (the game's process, for the caller to fill; it is killed at exit).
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
sandbox_cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap sandbox_cleanup EXIT

mkdir -p "$run/config" "$work/home"
cp "$sandbox_build/sunvale" "$sandbox_build/main.pak" "$sandbox_build/xml.pak" "$run/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_RUNTIME_DIR="$work/home" SDL_AUDIODRIVER=dummy
# The X client libraries keep allocations that the leak checker would report at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# The server picks a free display and tells its number, so runs side by side never share one.
# The screen is the window's size, so full screen and windowed both show the game at (0, 0), unless
# SANDBOX_SCREEN names another ("1280x720x24").
if command -v Xvfb >/dev/null; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 "${SANDBOX_SCREEN:-800x600x24}" -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ xpid <&3
  read -t 30 -r number <&3 || { echo "Xvfb did not start" >&2; exit 2; }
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
# printed. Each start writes its log anew, so it is called after each start (finish_game does)
# and at a run's end.
check_game_log() {
  local file lines found=""
  for file in "${log:-$run/sunvale.log}" "$work"/out*.txt; do
    [ -f "$file" ] || continue
    lines="$(grep -nE 'missing text "|Sound not found|resource not found|not found!|no picture|cannot be read|error:' "$file" || true)"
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
  xdotool mousemove --window "$1" "$2" 439
  sleep 0.3
  xdotool click 1
  sleep 1
}
choose_camomile() {
  xdotool mousemove --window "$1" $(($2 - 62)) 413
  sleep 0.3
  xdotool click 1
  sleep 0.2
  xdotool mousemove --window "$1" 796 596
  sleep 1
}
