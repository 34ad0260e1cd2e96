#!/usr/bin/env bash
# Plays the road from start to the main menu in full screen on the software road, as a player on a
# machine without a usable 3D renderer would: SDL's software renderer (SDL_RENDER_DRIVER=software),
# a window manager, and a 16:9 desktop (1280 x 720) over which the 800 x 600 picture is letterboxed
# (scaled by 1.2, black bars of 160 pixels left and right). The logos are skipped by a key, the
# loading bar runs, the new-player dialog takes a typed name, and a click on the visible Exit of the
# main menu ends the program with status 0; the bars must stay black and the game must say in its
# log that it draws in software. Screenshots are saved as PNG in OUT.
#   scripts/start-to-menu-fullscreen.sh BUILD OUT
set -euo pipefail
build="$(cd "${1:?usage: start-to-menu-fullscreen.sh BUILD OUT}" && pwd)"
out="${2:?usage: start-to-menu-fullscreen.sh BUILD OUT}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
timeout_s="${START_TO_MENU_TIMEOUT:-90}"
screen_w=1280
screen_h=720

fail() { echo "start-to-menu-fullscreen: $*" >&2; exit 1; }
export SANDBOX_SCREEN="${screen_w}x${screen_h}x24"
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"
start_window_manager

# The picture's place on the screen: scaled to fit, centred.
read -r scale left top < <(awk -v w="$screen_w" -v h="$screen_h" 'BEGIN { s = w / 800; if (h / 600 < s) s = h / 600
  printf "%s %d %d\n", s, (w - 800 * s) / 2, (h - 600 * s) / 2 }')
# The screen point at the centre of the picture's pixel (x, y).
to_screen() { awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" -v t="$top" \
  'BEGIN { printf "%d %d\n", l + (x + 0.5) * s, t + (y + 0.5) * s }'; }

# The screens' checks and clicks work in the picture's coordinates.
near() { screen_near $(to_screen "$1" "$2") "$3" "$4"; }
# Clicks the picture's pixel (x, y) on the screen, then parks the pointer in the left bar.
click() {
  xdotool mousemove $(to_screen "$1" "$2") click 1
  sleep 0.1
  xdotool mousemove 5 5
}

# The marks of the screens, in the picture's coordinates (as the windowed road checks them).
logo_shown() { near 400 158 "232 244 250" 40 || near 298 280 "192 80 42" 40 || near 600 184 "255 211 74" 40; }
loading_half() { near 400 100 "0 0 0" 8 && near 400 300 "108 194 74" 50; }
dialog_shown() { near 220 300 "248 236 208" 20; }
menu_shown() { near 270 260 "176 124 68" 30; }
bars_black() { screen_near 20 360 "0 0 0" 0 && screen_near $((screen_w - 20)) 360 "0 0 0" 0; }

sandbox_log_on
SDL_RENDER_DRIVER=software sandbox_start "$run/sunvale" >"$work/out.txt" 2>&1
gpid=$!
wait_for "logo" logo_shown
save logo
bars_black || fail "the bars beside the logo are not black"
# A key, which the loading screen ignores: a click that came after the last logo would catch the bar
# up with the loading, ended long before, and leave no half bar to see.
xdotool key space
wait_for "loading bar at half" loading_half
save loading
click 400 300
wait_for "new-player dialog" dialog_shown
xdotool type --delay 60 "Anna"
sleep 0.5
xdotool key Return
wait_for "main menu" menu_shown
sleep 1
screenshot
menu_shown || fail "the main menu did not stay on top"
bars_black || fail "the bars beside the main menu are not black"
save main_menu
read -r gw gh < <(xdotool getwindowgeometry "$(xdotool search --onlyvisible --name "^${title}\$" | tail -n 1)" |
  sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
[ "$gw" = "$screen_w" ] && [ "$gh" = "$screen_h" ] || fail "the window is ${gw}x${gh}, not the full screen"
grep -q "Drawing road is *software" "$work/out.txt" ||
  { cat "$work/out.txt" >&2; fail "the game does not say that it draws in software"; }

click 100 440 # the visible Exit
deadline=$((SECONDS + timeout_s))
while kill -0 "$gpid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "a click on the visible Exit did not end the game"
  sleep 0.2
done
status=0
wait "$gpid" || status=$?
gpid=""
[ "$status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "the game ended with status $status"; }
echo "full screen, software road: the visible Exit ended the game with status 0"
check_game_log
