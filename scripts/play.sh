#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset run
cmake --build --preset run -j "$(nproc)"
if [ ! -x build/run/sunvale ]; then
  echo "The sunvale executable is not part of this build yet: nothing to start." >&2
  exit 1
fi
exec build/run/sunvale "$@"
