#!/usr/bin/env bash
# Fails when a build log holds a compiler warning about our own sources.
# Warnings from system headers (Qt, the libraries) and generated files are
# not ours to mend and are let through.
set -euo pipefail
log="${1:?usage: check-build-warnings.sh BUILD_LOG}"
ours=$(grep -E ': warning: ' "$log" | grep -vE '^/usr/|_autogen/|/moc_|/qrc_|/ui_' | sort -u || true)
if [ -n "$ours" ]; then
  echo "Compiler warnings in our own sources ($(printf '%s\n' "$ours" | wc -l)):" >&2
  printf '%s\n' "$ours" >&2
  exit 1
fi
