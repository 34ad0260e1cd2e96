#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test, then the
# resource loading tests once more with ThreadSanitizer; the benchmarks are built, not run. A test
# that fails is run once more and the run fails only when it fails again: both runs are printed
# (LeakSanitizer's exit scan has crashed now and then on a passing test program). A failed run
# ends with the failing test cases, the last lines of each failed run and the machine they failed
# on, where a long output cannot bury them.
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

# Every log ends with where the time went, whatever the outcome: the run's phases, its total and
# its five slowest tests (from this run's CTest logs only).
started=$(date +%s)
phases=""
phase_done() {
  local now
  now=$(date +%s)
  phases+="$1 $((now - ${phase_start:-$started})) s, "
  phase_start=$now
}
slowest_tests() {
  local preset log
  for preset in test tsan; do
    log="build/$preset/Testing/Temporary/LastTest.log"
    [ -f "$log" ] && [ "$(stat -c %Y "$log")" -ge "$started" ] || continue
    awk -v preset="$preset" '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
      /^Test time = / { printf "%8.1f s  %s (%s)\n", $4, name, preset }' "$log"
  done | sort -rn | head -n 5
}
tsan_build=""
bench_build=""
report_times() {
  local status=$? total
  # The builds beside the tests go with a run that ends early.
  [ -z "$tsan_build" ] || kill -- -"$tsan_build" 2>/dev/null || true
  [ -z "$bench_build" ] || kill -- -"$bench_build" 2>/dev/null || true
  total=$(($(date +%s) - started))
  echo "== slowest tests"
  slowest_tests
  echo "== ${phases}test command $((total / 60)) min $((total % 60)) s in all"
  return $status
}
trap report_times EXIT

cmake --preset test
cmake --build --preset test -j "$jobs"
phase_done "test build"
# The thread-checked build runs beside the tests at the lowest priority: the scripted runs wait on
# the game's clock much of their time, and the build takes the processor time they leave. It runs
# as a job of its own process group (set -m), so that a run that ends early can end it whole.
# The benchmarks, which no test runs, are compiled and linked there too, against the test build's
# libraries, so that a change cannot break them unseen.
cmake --preset tsan
set -m
nice -n 19 cmake --build --preset tsan -j "$jobs" >build/tsan/build.log 2>&1 &
tsan_build=$!
nice -n 19 cmake --build --preset test --target benchmarks -j "$jobs" >build/test/benchmarks.log 2>&1 &
bench_build=$!
set +m
run_tests test
phase_done "tests"
wait "$tsan_build" || { tail -n 60 build/tsan/build.log; tsan_build=""; exit 1; }
tsan_build=""
tail -n 3 build/tsan/build.log
phase_done "rest of the thread-checked build"
run_tests tsan
phase_done "thread-checked tests"
wait "$bench_build" || { tail -n 60 build/test/benchmarks.log; bench_build=""; exit 1; }
bench_build=""
tail -n 1 build/test/benchmarks.log
phase_done "rest of the benchmarks' build"
check_leftovers build/test build/tsan
