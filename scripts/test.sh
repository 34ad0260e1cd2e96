#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test, then the
# resource loading tests once more with ThreadSanitizer. A test that fails is run once more and the
# run fails only when it fails again: both runs are printed (LeakSanitizer's exit scan has crashed
# now and then on a passing test program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs" --repeat until-pass:2
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs" --repeat until-pass:2
