# Sourced after game-screens.sh by the runs that play with the tutorial hints on: the hint balloons
# the game reports in its log ("hint balloon "NAME" shown at X,Y WxH on "SCREEN" [button X,Y WxH]
# [about X,Y]", then "... gone"), a guard that fails a click on a spot a balloon covers, shots of
# every hint compared with their references (compare_with_reference), and answering a tutorial screen as it asks. The caller
# sets log, refs, tolerance, update_refs and out, and top_now (story-route.sh).

# The balloons shown on the screen on top now, one a line: name x y w h bx by bw bh ax ay (a "-"
# where the balloon has no button or no point it is about). A tutorial screen's balloon lies on
# the screen of the empty name, as the global map's do.
balloons_now() {
  # A game held still writes nothing (farm-day-route.sh's game_hold read them).
  if [ -n "${game_held:-}" ]; then
    [ -z "$held_balloons" ] || printf '%s\n' "$held_balloons"
    return
  fi
  awk '
    /first frame presented with "/ {
      t = $0; sub(/.*first frame presented with "/, "", t); sub(/" on top.*/, "", t); top = t; next
    }
    /hint balloon "/ {
      l = $0; sub(/.*hint balloon "/, "", l); n = l; sub(/".*/, "", n); r = substr(l, length(n) + 3)
      if (r ~ /^gone/) delete state[n]; else state[n] = r
      next
    }
    END {
      for (n in state) {
        r = state[n]
        s = r; sub(/.* on "/, "", s); sub(/".*/, "", s)
        if (s != top) continue
        split(r, f, " ")
        split(f[3], p, ","); split(f[4], d, "x")
        b = "- - - -"; a = "- -"
        if (match(r, /button [0-9-]+,[0-9-]+ [0-9]+x[0-9]+/)) {
          q = substr(r, RSTART + 7, RLENGTH - 7); gsub(/[,x]/, " ", q); b = q
        }
        if (match(r, /about [0-9-]+,[0-9-]+/)) { q = substr(r, RSTART + 6, RLENGTH - 6); sub(/,/, " ", q); a = q }
        print n, p[1], p[2], d[1], d[2], b, a
      }
    }' "$log" 2>/dev/null
}

# The name of a balloon that covers the point (x, y); false when none does.
balloon_over() {
  balloons_now | awk -v x="$1" -v y="$2" '
    x >= $2 && x < $2 + $4 && y >= $3 && y < $3 + $5 { print $1; found = 1; exit }
    END { exit !found }'
}

# The balloon of the tutorial screen on top, as balloons_now gives it; false when none shows.
tutorial_now() {
  [ "$(top_now)" = "" ] || return 1
  balloons_now | awk '$6 != "-" || $10 != "-" { print; found = 1; exit } END { exit !found }'
}

declare -A hints_shot=()
# Shoots every balloon on top not shot yet, once its fade has ended, and compares it.
shoot_new_balloons() {
  local name x y w h rest fresh=""
  while read -r name x y w h rest; do
    [ -n "${hints_shot[$name]:-}" ] || fresh=1
  done < <(balloons_now)
  [ -n "$fresh" ] || return 0
  sleep 0.5
  screenshot
  while read -r name x y w h rest; do
    [ -z "${hints_shot[$name]:-}" ] || continue
    hints_shot[$name]=1
    # A hint that only some roads meet (a plant that dies, a pest of another kind, a power-up on
    # sale from a later day) is compared once a road has written its reference; until then its
    # shot is kept and said. Those in every_road_hints always need theirs.
    if [ "${update_refs:-0}" != 1 ] && [ ! -f "$refs/hint_${name##*@}.png" ] &&
      [[ " ${every_road_hints:-} " != *" ${name##*@} "* ]]; then
      pamcut -left "$x" -top "$y" -width "$w" -height "$h" "$shot" | pnmtopng >"$out/hint_${name##*@}.png"
      echo "hint_${name##*@} has no reference yet (this road met it by chance): kept as $out/hint_${name##*@}.png"
      continue
    fi
    compare_with_reference "hint_${name##*@}" "$x" "$y" "$w" "$h"
  done < <(balloons_now)
}

# Fails when a hint balloon covers the point (x, y): a player could not see what lies there. The
# balloons named in known_covered (space-separated) are let through with a loud line: each is a
# temporary work-around for a fault the game still has.
guard_point() {
  local over
  if over="$(balloon_over "$1" "$2")"; then
    case " ${known_covered:-} " in
      *" $over "*)
        echo "WORK-AROUND: the click at $1,$2 lands on the balloon $over" >&2
        return 0
        ;;
    esac
    screenshot
    save covered_click
    fail "a click at $1,$2 would land on the balloon $over (see $out/covered_click.png)"
  fi
}

# Waits, answering tutorial screens meanwhile, until the balloon $1 shows on the screen on top.
wait_balloon() {
  local deadline=$((SECONDS + timeout_s))
  while ! balloons_now | awk -v n="$1" '$1 == n { found = 1 } END { exit !found }'; do
    [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "no balloon $1 within $timeout_s s"; }
    answer_hints
    sleep 0.1
  done
}

# Whether the balloon $1 is gone (its last line says so, or it never showed).
balloon_gone() {
  ! balloons_now | awk -v n="$1" '$1 == n { found = 1 } END { exit !found }'
}

# The Level up panel (520 x 380, centred) that a level gained on the farm opens: its screen names no
# picture group and shows no tutorial balloon to answer, and its frame and parchment show where
# the panel lies.
level_up_now() {
  [ "$(top_now)" = "" ] && ! tutorial_now >/dev/null || return 1
  screenshot
  screen_near 143 300 "107 66 32" 10 && screen_near 400 122 "243 226 184" 12
}

# Answers the Level up panel as a player does, as often as it comes: a skill chosen by a click on
# its row, beside its icon (the warrior's while it can rise, else the one the panel offers; the
# icon itself takes no click), then the Level up button, which spends the point and closes the
# panel; the farm day goes on. Its balloon, the first time, is shot. Each panel is saved as
# level_up_N and the choice as level_up_N_chosen.
level_ups=0
answer_level_up() {
  local deadline panels
  while level_up_now; do
    level_ups=$((level_ups + 1))
    sleep 0.5
    shoot_new_balloons
    screenshot
    save "level_up_$level_ups"
    echo "answering the Level up panel $level_ups"
    # The warrior's row, then the button: the clicks stay off the balloon.
    guard_point 340 192
    xdotool mousemove --window "$win" 340 192 click 1 sleep 0.5
    screenshot
    save "level_up_${level_ups}_chosen"
    guard_point "$level_up_button_x" "$level_up_button_y"
    panels="$(frames_of "")"
    xdotool mousemove --window "$win" "$level_up_button_x" "$level_up_button_y" click 1 sleep 0.2 \
      mousemove --window "$win" 796 596
    deadline=$((SECONDS + 20))
    # The farm comes back, or at once the panel of the next point.
    until [ "$(top_now)" != "" ] || [ "$(frames_of "")" -gt "$panels" ]; do
      [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the Level up panel stayed"; }
      sleep 0.1
    done
  done
}
# The Level up button, in the middle of its place (340, 440 on the screen).
level_up_button_x=380
level_up_button_y=455

# Answers the tutorial screens on top, one after the other, as each asks: its button, or for
# "flower" and "water" the action itself on the thing it is about (the pour cursor needs the
# pointer to move over the plant first). Each is shot and compared first. A Level up panel is
# answered first.
answer_hints() {
  local line name x y w h bx by bw bh ax ay deadline dx dy
  answer_level_up
  while line="$(tutorial_now)"; do
    read -r name x y w h bx by bw bh ax ay <<<"$line"
    shoot_new_balloons
    echo "answering the hint $name"
    deadline=$((SECONDS + 20))
    if [ "$bx" != "-" ]; then
      xdotool mousemove --window "$win" $((bx + bw / 2)) $((by + bh / 2)) click 1
    else
      # The point is where the thing stands; its picture rises above it.
      for dx in 0 -8 8; do
        for dy in 0 -10 -20 -30 -40 10; do
          balloon_gone "$name" && break 2
          xdotool mousemove --window "$win" $((ax + dx - 2)) $((ay + dy)) sleep 0.1 \
            mousemove --window "$win" $((ax + dx)) $((ay + dy)) sleep 0.1 click 1
          sleep 0.3
        done
      done
    fi
    while ! balloon_gone "$name"; do
      [ "$SECONDS" -lt "$deadline" ] || { screenshot; save timeout; fail "the hint $name was not answered"; }
      sleep 0.1
    done
    xdotool mousemove --window "$win" 796 596
    sleep 0.4
  done
}

# The sweep's points ("x,y" words) that no balloon on top covers: a run's keep_clear.
points_clear_of_balloons() {
  local shown
  shown="$(balloons_now)"
  [ -n "$shown" ] || { echo "$@"; return; }
  echo "$@" | tr ' ' '\n' | awk -F, -v shown="$shown" '
    BEGIN { n = split(shown, lines, "\n")
      for (i = 1; i <= n; i++) { split(lines[i], b, " "); x[i] = b[2]; y[i] = b[3]; w[i] = b[4]; h[i] = b[5] } }
    NF == 2 { for (i = 1; i <= n; i++) if ($1 >= x[i] && $1 < x[i] + w[i] && $2 >= y[i] && $2 < y[i] + h[i]) next
      printf "%s ", $0 }'
}

# From now on every click of the shared routes runs the caller's while_waiting first (the hints
# answered) and stays off the balloons.
guard_clicks() {
  eval "unguarded_click() $(declare -f click | sed 1d)"
  click() {
    "$while_waiting"
    guard_point "$1" "$2"
    unguarded_click "$1" "$2"
  }
}
