#!/usr/bin/env bash
# Installs what is missing, builds everything (client, tests, benchmarks) and
# runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

PRESET="${ZO_PRESET:-debug}"
cmake --preset "$PRESET" >/dev/null
if [ "${CI:-}" = true ]; then
  # CI keeps the build free of warnings in our own code: a new one fails it.
  mkdir -p "build/$PRESET"
  cmake --build --preset "$PRESET" 2>&1 | tee "build/$PRESET/build-output.log"
  bash tools/check-build-warnings.sh "build/$PRESET/build-output.log"
else
  cmake --build --preset "$PRESET"
fi
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --preset "$PRESET" -j "$(nproc)"
