#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program, then prints one
# table of the goals: what is compared, the ratio measured (from the medians
# of the repetitions), the limit, and whether it is met.
#
#   bash scripts/bench.sh                 # 5 repetitions each
#   ZO_BENCH_REPETITIONS=9 bash scripts/bench.sh
#   bash scripts/bench.sh --benchmark_enable_random_interleaving
#
# Extra arguments go to every benchmark program. Figures from a loaded
# machine are noisy; run it on an otherwise idle one.
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET=release
REPETITIONS="${ZO_BENCH_REPETITIONS:-5}"

cmake --preset "$PRESET" >/dev/null
targets=()
for src in bench/*.cpp; do
  targets+=("bench_$(basename "$src" .cpp)")
done
cmake --build --preset "$PRESET" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

status=0
for target in "${targets[@]}"; do
  echo "== $target"
  if ! "build/$PRESET/bench/$target" --benchmark_repetitions="$REPETITIONS" \
      --benchmark_report_aggregates_only=true --benchmark_color=false "$@" | tee "$out/$target.txt"; then
    echo "$target failed" >&2
    status=1
  fi
done

echo
echo "Goals (ratios of medians over $REPETITIONS repetitions)"
cat "$out"/*.txt | awk -F' [|] ' '
  BEGIN { printf "%-78s %12s %12s  %s\n", "goal", "measured", "limit", "met"; total = 0; missed = 0 }
  { gsub(/\033\[[0-9;]*m/, "") }
  /^goal [|] / {
    total++
    if ($5 != "met") missed++
    printf "%-78s %12s %12s  %s\n", $2, $3, $4, ($5 == "met" ? "yes" : "NO")
  }
  END {
    printf "%d goals, %d met, %d not met\n", total, total - missed, missed
    if (missed > 0) exit 1
  }' || status=1
exit "$status"
