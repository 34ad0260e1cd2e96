#!/usr/bin/env bash
# Installs the build into a scratch prefix as a distribution would (cmake --install), checks the
# installed tree (launcher, program, archives, desktop entry, icons) and starts the installed
# game through its launcher from another folder, on a real X server, to its main menu with a new
# player; Exit must end it with status 0, and the player's files must be in the user's data
# folder. The main menu is saved as PNG in OUT.
#   scripts/install-run.sh BUILD OUT
set -euo pipefail
build="$(cd "${1:?usage: install-run.sh BUILD OUT}" && pwd)"
out="${2:?usage: install-run.sh BUILD OUT}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
timeout_s="${INSTALL_RUN_TIMEOUT:-90}"

# A game left on an error box does not end on a plain kill: it is killed outright.
fail() {
  echo "install-run: $*" >&2
  [ -z "${gpid:-}" ] || kill -9 "$gpid" 2>/dev/null || true
  exit 1
}
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/packages/install.txt)"
source "$(dirname "$0")/game-sandbox.sh" "$build"
source "$(dirname "$0")/game-screens.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" || { cat "$work/install.txt" >&2; fail "the install failed"; }
for file in games/sunvale lib/games/sunvale/sunvale; do
  [ -x "$prefix/$file" ] || fail "no program $file in the installed tree"
done
for file in share/games/sunvale/main.pak share/games/sunvale/xml.pak share/applications/sunvale.desktop \
  share/icons/hicolor/32x32/apps/sunvale.png share/icons/hicolor/64x64/apps/sunvale.png \
  share/doc/sunvale/dejavu_licence.txt; do
  [ -s "$prefix/$file" ] || fail "no $file in the installed tree"
done
# The program must find the archives in their own folder, not beside itself.
[ "$(ls "$prefix/lib/games/sunvale")" = sunvale ] || fail "lib/games/sunvale holds more than the program"
desktop-file-validate "$prefix/share/applications/sunvale.desktop" || fail "the desktop entry is not valid"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size="$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/64x64/apps/sunvale.png" | xargs)"
[ "$size" = "0 0 0 64 0 0 0 64" ] || fail "the 64x64 icon is not 64 x 64 pixels (header: $size)"

# The installed launcher, started from a folder that holds no data, logging beside the program.
run="$prefix/lib/games/sunvale"
mkdir -p "$run/config"
sandbox_log_on
run="$prefix/games"
cd "$work/home"
start_game 1
new_player_to_menu "Installed"
sleep 1
screenshot
menu_shown || fail "the main menu did not stay on top"
save installed_main_menu
click 100 440 # Exit
finish_game 1
find "$XDG_DATA_HOME" -name users.id | grep -q . || fail "no player list in the user's data folder $XDG_DATA_HOME"
echo "install-run: the installed game started to its main menu and ended; it wrote:"
find "$work/home" "$prefix" -type f -newer "$work/install.txt" | sed "s|^$work/||"
