# Sourced after game-sandbox.sh by the scripts that play the game on its X server: screenshots,
# colour checks at points of the game's screens, waiting for a screen, clicking, and starting and
# ending the game. The caller sets out (where screenshots go), timeout_s and a fail function.
for tool in Xvfb xdotool xwd xwdtopnm pamcut pnmtoplainpnm pnmtopng; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/packages/start-to-menu.txt)"
done
[ "$SDL_VIDEODRIVER" = x11 ] || fail "Xvfb is missing (package xvfb)"
shot="$work/shot.ppm"
# xwd walks the windows on the screen and fails when one goes away meanwhile (the window manager's
# frames come and go as the game's window is shown or resized): such a shot is taken again.
screenshot() {
  local try
  for try in 1 2 3 4; do
    xwd -root -silent 2>"$work/xwd.txt" | xwdtopnm 2>/dev/null >"$shot" && return 0
    sleep 0.05
  done
  cat "$work/xwd.txt" >&2
  return 1
}
# The colour "r g b" at (x, y) of the last screenshot.
pixel() { pamcut -left "$1" -top "$2" -width 1 -height 1 "$shot" | pnmtoplainpnm | tail -n 1 | xargs; }
# Whether the screen point (x, y) is within tolerance of the colour "r g b" in the last screenshot.
screen_near() {
  local got
  got="$(pixel "$1" "$2")"
  awk -v a="$got" -v b="$3" -v t="$4" 'BEGIN { split(a, p); split(b, q)
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < -t || d > t) exit 1 } }'
}
# The same for the picture's pixel (x, y): a script that shows the picture scaled redefines it.
near() { screen_near "$@"; }
# Waits until the condition (a command over a fresh screenshot) holds.
wait_for() {
  local what="$1"
  shift
  local deadline=$((SECONDS + timeout_s))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -n "$gpid" ] && ! kill -0 "$gpid" 2>/dev/null && fail "the game ended while waiting for $what"
    screenshot
    "$@" && return 0
    sleep 0.2
  done
  pnmtopng "$shot" >"$out/timeout.png" 2>/dev/null || true
  fail "no $what within ${timeout_s} s (last screenshot: $out/timeout.png)"
}
save() { pnmtopng "$shot" >"$out/$1.png" 2>/dev/null || fail "cannot write $out/$1.png"; echo "saved $out/$1.png"; }

# A window manager (openbox) on the sandbox's X server, waited for as long as the game is: it is up
# when it names itself on the root window. Sets wmpid.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is missing (scripts/packages/display.txt)"
  sandbox_start openbox --sm-disable >"$work/wm.txt" 2>&1
  wmpid=$!
  local deadline=$((SECONDS + timeout_s))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$wmpid" 2>/dev/null || { cat "$work/wm.txt" >&2; fail "the window manager ended as it started"; }
    [ "$SECONDS" -lt "$deadline" ] || fail "the window manager did not start within ${timeout_s} s"
    sleep 0.1
  done
}

start_game() {
  local run_name="$1"
  shift
  sandbox_start --held "$run/sunvale" "$@" >"$work/out-$run_name.txt" 2>&1
  gpid=$!
  win="$(timeout "$timeout_s" xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1)" ||
    fail "no window titled \"$title\" within ${timeout_s} s"
  [ -n "$win" ] || fail "no window titled \"$title\""
}
# Clicks, then parks the pointer in a corner, away from the spots the checks look at (the window
# is gone by then when the click was Exit).
click() {
  # The game makes its window anew during start-up: take the one showing now.
  win="$(xdotool search --onlyvisible --name "^${title}\$" | tail -n 1)"
  [ -n "$win" ] || fail "no window titled \"$title\" to click"
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.1
  xdotool mousemove --window "$win" 796 596 2>/dev/null || true
}
# Skips the logos by a key, which the loading screen ignores: a click that came after the last logo
# would catch the bar up with the loading, ended long before, and leave no half bar to see.
skip_logos() {
  win="$(xdotool search --onlyvisible --name "^${title}\$" | tail -n 1)"
  [ -n "$win" ] || fail "no window titled \"$title\" to skip the logos of"
  xdotool mousemove --window "$win" 400 300 key space
}
finish_game() {
  local deadline=$((SECONDS + timeout_s))
  while kill -0 "$gpid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end after Exit"
    sleep 0.2
  done
  local status=0
  wait "$gpid" || status=$?
  gpid=""
  [ "$status" -eq 0 ] || { cat "$work/out-$1.txt" >&2; fail "the game ended with status $status"; }
  echo "run $1: Exit ended the game with status 0"
  check_game_log
}

# The rectangle (x y w h) of the last screenshot against the reference named $1, saved in out as
# well. The caller sets refs, tolerance (mean difference per channel, of 255) and update_refs; with
# update_refs=1 the shot becomes the reference instead. Needs netpbm's pngtopnm, pamarith, pamsumm.
compare_with_reference() {
  local name="$1" x="$2" y="$3" w="$4" h="$5"
  local ref="$refs/$name.png" got="$work/got.ppm" want="$work/want.ppm"
  pamcut -left "$x" -top "$y" -width "$w" -height "$h" "$shot" >"$got"
  pnmtopng "$got" >"$out/$name.png"
  if [ "${update_refs:-0}" = 1 ]; then
    mkdir -p "$refs"
    cp "$out/$name.png" "$ref"
    echo "reference $ref written"
    return
  fi
  [ -f "$ref" ] || fail "no reference $ref (the update switch writes it)"
  pngtopnm "$ref" >"$want"
  local mean
  mean="$(pamarith -difference "$got" "$want" 2>/dev/null | pamsumm -mean -brief)" ||
    fail "$name is not the size of $ref; see $out/$name.png"
  awk -v m="$mean" -v t="$tolerance" 'BEGIN { exit !(m <= t) }' ||
    fail "$name differs from $ref by $mean on average (tolerance $tolerance); see $out/$name.png"
  echo "$name matches its reference (mean difference $mean)"
}

# Screen marks, in the game's coordinates: the colour of a spot that only that screen shows.
logo_shown() { near 400 158 "232 244 250" 40 || near 298 280 "192 80 42" 40 || near 600 184 "255 211 74" 40; }
loading_half() { near 400 100 "0 0 0" 8 && near 400 300 "108 194 74" 50; }
dialog_shown() { near 220 300 "248 236 208" 20; }
# The sign beside "Options": any dialog over the menu covers or dims it.
menu_shown() { near 270 260 "176 124 68" 30; }
# The parchment of the score board beside its wooden frame.
highscores_shown() { near 400 300 "248 236 208" 20 && near 110 300 "176 124 68" 30; }
# The panelled wall of the trophy room.
trophy_room_shown() { near 20 150 "99 61 29" 25; }
# The credits' black.
credits_shown() { near 400 20 "0 0 0" 8 && near 20 300 "0 0 0" 8; }


# From the logos of a first start to the main menu with a new player named $1; with $2 set, the
# logo, the loading screen and the new-player dialog are saved on the way.
new_player_to_menu() {
  local keep="${2:-}"
  wait_for "logo" logo_shown
  [ -z "$keep" ] || save logo
  skip_logos
  wait_for "loading bar at half" loading_half
  [ -z "$keep" ] || save loading
  click 400 300 # the bar jumps to what is loaded
  wait_for "new-player dialog" dialog_shown
  xdotool type --delay 60 "$1"
  sleep 1
  screenshot
  [ -z "$keep" ] || save new_player
  xdotool key Return
  wait_for "main menu" menu_shown
}
