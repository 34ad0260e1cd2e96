#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test, then the
# resource loading tests once more with ThreadSanitizer. A test that fails is run once more and the
# run fails only when it fails again: both runs are printed (LeakSanitizer's exit scan has crashed
# now and then on a passing test program). A failed run ends with the failing test cases, the last
# lines of each failed run and the machine they failed on, where a long output cannot bury them.
# The run fails as well when a process of its own (an X server, window manager or game started
# under the build folder) is still alive after the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

failed_cases() {
  local log="build/$1/Testing/Temporary/LastTest.log"
  echo "== failing test cases ($1)"
  [ -f "$log" ] && grep -a -E -A6 ": Failure$|^\[  FAILED  \]|runtime error:|ERROR: (Address|Leak|Thread)Sanitizer|Sanitizer has encountered|CHECK failed|XIO: |exits before its tests ended" "$log" |
    grep -a -v "^\[ RUN\|^\[       OK" | head -n 120 || true
  # A program that ends without a failure printed shows why only in its last lines.
  [ -f "$log" ] && awk '/^Output:$/ { n = 0; next } /^<end of output>$/ { keep = n; next }
    { out[n++ % 30] = $0 } /^Test Failed\.$/ { print "== last lines of a failed run"; start = keep > 30 ? keep - 30 : 0
      for (i = start; i < keep; ++i) print out[i % 30] }' "$log" | tail -n 200 || true
  local units
  units=$(grep -m1 '^flags' /proc/cpuinfo | grep -o -w 'avx2\|avx512f\|avx512bw\|avx512vl' | tr '\n' ' ')
  echo "== machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-), user $(id -u)," \
    "locale ${LANG:-unset}, vector units: ${units:-none}"
}

# No process of the tests may outlive them: an X server, window manager or game left alive holds
# the run's files and whoever reads its output. Those found are listed and ended.
check_leftovers() {
  bash scripts/leftovers.sh --end "$@" || { echo "== the tests left the processes above alive (ended now)" >&2; return 1; }
}

run_tests() {
  ctest --preset "$1" -j "$jobs" --repeat until-pass:2 || { failed_cases "$1"; check_leftovers "build/$1" || true; return 1; }
}

cmake --preset test
cmake --build --preset test -j "$jobs"
run_tests test
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
run_tests tsan
check_leftovers build/test build/tsan
