#!/usr/bin/env bash
# Installs what is missing, builds everything (client, tests, benchmarks) and
# runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

PRESET="${ZO_PRESET:-debug}"
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --preset "$PRESET" -j "$(nproc)"
