#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test, then the
# resource loading tests once more with ThreadSanitizer. A test that fails is run once more and the
# run fails only when it fails again: both runs are printed (LeakSanitizer's exit scan has crashed
# now and then on a passing test program). A failed run ends with the failing test cases and the
# machine they failed on, where a long output cannot bury them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

failed_cases() {
  local log="build/$1/Testing/Temporary/LastTest.log"
  echo "== failing test cases ($1)"
  [ -f "$log" ] && grep -a -E -A6 ": Failure$|^\[  FAILED  \]|runtime error:|ERROR: (Address|Leak|Thread)Sanitizer" "$log" |
    grep -a -v "^\[ RUN\|^\[       OK" | head -n 120 || true
  echo "== machine: $(nproc) processors, user $(id -u), locale ${LANG:-unset}, $(grep -o -m1 -w 'avx512bw\|avx2' /proc/cpuinfo | head -n 1 || echo 'no avx2')"
}

run_tests() {
  ctest --preset "$1" -j "$jobs" --repeat until-pass:2 || { failed_cases "$1"; return 1; }
}

cmake --preset test
cmake --build --preset test -j "$jobs"
run_tests test
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
run_tests tsan
