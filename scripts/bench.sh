#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program five times,
# each pinned to the same CPUs, then prints one table of the goals: what is
# compared, the median of the five runs' ratios with their spread (lowest to
# highest), the limit, and whether the median meets it.
#
#   bash scripts/bench.sh                       # 5 runs of 3 repetitions each
#   ZO_BENCH_RUNS=7 ZO_BENCH_REPETITIONS=5 bash scripts/bench.sh
#   ZO_BENCH_CPUS=4,5 bash scripts/bench.sh     # the CPUs to pin to
#   ZO_BENCH_SLOTS=5 bash scripts/bench.sh      # five runs side by side
#   ZO_BENCH_ONLY="task_lists_bench" bash scripts/bench.sh   # some programs only
#   bash scripts/bench.sh --benchmark_filter=Chat
#
# A program started unpinned can run its memory-heavy work at half speed for
# its whole life on a virtual machine, so every run is pinned (taskset) to one
# fixed set of CPUs, by default the last two. With ZO_BENCH_SLOTS=N the runs
# are shared out over N disjoint pairs of CPUs (the last 2N) that work side by
# side, each pair taking whole runs; a program's two sides always run on the
# same pair, so each ratio is measured under one set of conditions. Side by
# side the programs share the memory bus and the last-level cache, which
# raises the ratios of memory-bound paths: use it for a quick table and one
# slot for figures. Extra arguments go to every benchmark program. Figures from a loaded machine are
# noisy; run it on an otherwise idle one.
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET=release
RUNS="${ZO_BENCH_RUNS:-5}"
REPETITIONS="${ZO_BENCH_REPETITIONS:-3}"
SLOTS="${ZO_BENCH_SLOTS:-1}"
cpus_total="$(nproc)"
if [ "$SLOTS" -lt 1 ] || [ $((SLOTS * 2)) -gt "$cpus_total" ]; then
  SLOTS=1
fi
if [ -n "${ZO_BENCH_CPUS:-}" ]; then
  SLOTS=1
fi
# The CPU set of each slot: the given one, else pairs counted down from the last CPU.
slot_cpus=()
for slot in $(seq 0 $((SLOTS - 1))); do
  if [ -n "${ZO_BENCH_CPUS:-}" ]; then
    slot_cpus+=("$ZO_BENCH_CPUS")
  elif [ "$cpus_total" -ge 2 ]; then
    slot_cpus+=("$((cpus_total - 2 - 2 * slot)),$((cpus_total - 1 - 2 * slot))")
  else
    slot_cpus+=("0")
  fi
done
if ! command -v taskset >/dev/null; then
  echo "taskset not found: the benchmarks run unpinned" >&2
  SLOTS=1
fi

cmake --preset "$PRESET" >/dev/null
targets=()
for src in bench/*.cpp; do
  name="$(basename "$src" .cpp)"
  # ZO_BENCH_ONLY="task_lists_bench richtext_bench" measures only those programs.
  if [ -n "${ZO_BENCH_ONLY:-}" ] && [[ " $ZO_BENCH_ONLY " != *" $name "* ]]; then continue; fi
  targets+=("bench_$name")
done
cmake --build --preset "$PRESET" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One program run, pinned; its report lands in $out/<target>.<run>.txt.
run_one() {  # target, run, cpus, extra arguments...
  local target="$1" run="$2" cpus="$3"
  shift 3
  local pin=()
  if command -v taskset >/dev/null; then pin=(taskset -c "$cpus"); fi
  echo "== $target (run $run of $RUNS, CPUs $cpus)"
  if ! "${pin[@]}" "build/$PRESET/bench/$target" --benchmark_repetitions="$REPETITIONS" \
      --benchmark_report_aggregates_only=true --benchmark_color=false "$@" > "$out/$target.$run.txt" 2>&1; then
    echo "$target failed (run $run)" >&2
    touch "$out/failed"
  fi
  cat "$out/$target.$run.txt"
}

status=0
start=$SECONDS
if [ "$SLOTS" -eq 1 ]; then
  for target in "${targets[@]}"; do
    for run in $(seq 1 "$RUNS"); do
      run_one "$target" "$run" "${slot_cpus[0]}" "$@"
    done
  done
else
  # Slot k takes runs k+1, k+1+SLOTS, ... of every program.
  pids=()
  for slot in $(seq 0 $((SLOTS - 1))); do
    (
      for run in $(seq $((slot + 1)) "$SLOTS" "$RUNS"); do
        for target in "${targets[@]}"; do
          run_one "$target" "$run" "${slot_cpus[$slot]}" "$@"
        done
      done
    ) > "$out/slot.$slot.log" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  cat "$out"/slot.*.log
fi
[ -e "$out/failed" ] && status=1
echo "(measured in $((SECONDS - start)) s)"

echo
echo "Goals (median of $RUNS pinned runs, each the ratio of medians over $REPETITIONS repetitions; spread lowest-highest)"
cat "$out"/*.txt | awk -F' [|] ' -f scripts/bench-goals.awk || status=1
exit "$status"
