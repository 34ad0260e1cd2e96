#!/usr/bin/env bash
# Counts the names that break each layer's naming rules (the layers' .clang-tidy files), and
# lists them with -v. Needs a configured build for its compile commands (default build/test).
set -euo pipefail
cd "$(dirname "$0")/.."
verbose=0
[ "${1:-}" = "-v" ] && { verbose=1; shift; }
build=${1:-build/test}
[ -f "$build/compile_commands.json" ] || { echo "naming: no $build/compile_commands.json (configure first)" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for layer in platform zest tavok lumo sunvale; do
  find "$layer" -name '*.cpp' -print0 |
    xargs -0 -r -P 4 -n 8 clang-tidy-14 -p "$build" --quiet --checks='-*,readability-identifier-naming' 2>/dev/null |
    grep 'warning:.*\[readability-identifier-naming\]' |
    sed -E "s#^.*/include/[a-z]+/([a-z]+/)#\1#; s#^$PWD/##" >>"$out" || true
done
sort -u "$out" -o "$out"
for layer in platform zest tavok lumo sunvale; do
  printf '%-8s %5d names\n' "$layer" "$(grep -c "^$layer/" "$out" || true)"
done
[ $verbose -eq 1 ] && cat "$out"
exit 0
