#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program five times,
# each pinned to the same CPUs, then prints one table of the goals: what is
# compared, the median of the five runs' ratios with their spread (lowest to
# highest), the limit, and whether the median meets it.
#
#   bash scripts/bench.sh                       # 5 runs of 3 repetitions each
#   ZO_BENCH_RUNS=7 ZO_BENCH_REPETITIONS=5 bash scripts/bench.sh
#   ZO_BENCH_CPUS=4,5 bash scripts/bench.sh     # the CPUs to pin to
#   bash scripts/bench.sh --benchmark_filter=Chat
#
# A program started unpinned can run its memory-heavy work at half speed for
# its whole life on a virtual machine, so every run is pinned (taskset) to one
# fixed set of CPUs, by default the last two. Extra arguments go to every
# benchmark program. Figures from a loaded machine are noisy; run it on an
# otherwise idle one.
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET=release
RUNS="${ZO_BENCH_RUNS:-5}"
REPETITIONS="${ZO_BENCH_REPETITIONS:-3}"
cpus_total="$(nproc)"
if [ "$cpus_total" -ge 2 ]; then
  CPUS="${ZO_BENCH_CPUS:-$((cpus_total - 2)),$((cpus_total - 1))}"
else
  CPUS="${ZO_BENCH_CPUS:-0}"
fi
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$CPUS")
else
  echo "taskset not found: the benchmarks run unpinned" >&2
fi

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
  for run in $(seq 1 "$RUNS"); do
    echo "== $target (run $run of $RUNS, CPUs $CPUS)"
    if ! "${pin[@]}" "build/$PRESET/bench/$target" --benchmark_repetitions="$REPETITIONS" \
        --benchmark_report_aggregates_only=true --benchmark_color=false "$@" | tee "$out/$target.$run.txt"; then
      echo "$target failed" >&2
      status=1
    fi
  done
done

echo
echo "Goals (median of $RUNS pinned runs, each the ratio of medians over $REPETITIONS repetitions; spread lowest-highest)"
cat "$out"/*.txt | awk -F' [|] ' -f scripts/bench-goals.awk || status=1
exit "$status"
