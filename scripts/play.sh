#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and its bundled data (generated beside the
# executable: data/, xml/, main.pak, xml.pak) and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset run
cmake --build --preset run -j "$(nproc)"
if [ ! -x build/run/sunvale ]; then
  echo "The sunvale executable is not part of this build yet: nothing to start." >&2
  exit 1
fi
if [ ! -f build/run/main.pak ] || [ ! -f build/run/xml.pak ]; then
  echo "The bundled data was not generated: see the build's output above." >&2
  exit 1
fi
exec build/run/sunvale "$@"
