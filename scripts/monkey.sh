#!/usr/bin/env bash
# Long random-input runs of the client on the asan build: fresh seeds, one
# run after another, until MONKEY_SECONDS (default an hour) have passed or a
# run fails. Each run's output is kept in MONKEY_LOGS (default
# /tmp/zo8-monkey-logs); a failure prints the seed and how to replay it.
#   bash scripts/monkey.sh            # an hour
#   MONKEY_SECONDS=600 MONKEY_EVENTS=3000 bash scripts/monkey.sh
#   MONKEY_PORT=18720 bash scripts/monkey.sh   # the gateway's port (default: a free one)
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET="${ZO_PRESET:-asan}"
SECONDS_LIMIT="${MONKEY_SECONDS:-3600}"
EVENTS="${MONKEY_EVENTS:-5000}"
LOGS="${MONKEY_LOGS:-/tmp/zo8-monkey-logs}"
# The sanitizers make every step several times slower; the watchdog's 2 s
# of the plain build is scaled alike here.
WATCHDOG_MS="${MONKEY_WATCHDOG_MS:-6000}"
PORT="${MONKEY_PORT:-0}"

cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" --target zo8-monkey zo8-gateway
BUILD="build/$PRESET"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_LOGGING_RULES='qt.qpa.*=false'
export ASAN_OPTIONS="detect_leaks=1:new_delete_type_mismatch=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

mkdir -p "$LOGS"
start=$(date +%s)
runs=0
while [ $(( $(date +%s) - start )) -lt "$SECONDS_LIMIT" ]; do
  seed=$(( (RANDOM << 30) ^ (RANDOM << 15) ^ RANDOM ))
  log="$LOGS/seed-$seed.log"
  runs=$((runs + 1))
  echo "monkey run $runs: seed $seed, $EVENTS events (log: $log)"
  if ! "$BUILD/tests/monkey/zo8-monkey" --seed "$seed" --events "$EVENTS" --watchdog-ms "$WATCHDOG_MS" --port "$PORT" >"$log" 2>&1; then
    tail -n 60 "$log"
    # The judgements' findings, each with its screen and replay.
    grep -A2 '^monkey: FINDING' "$log" || true
    # The run names how to replay it (seed, events, login stretch).
    replay=$(sed -n 's/^monkey: replay with: zo8-monkey //p' "$log" | tail -n 1)
    echo "monkey: run $runs FAILED with seed $seed; replay: $BUILD/tests/monkey/zo8-monkey ${replay:---seed $seed --events $EVENTS} --watchdog-ms $WATCHDOG_MS"
    exit 1
  fi
  # The screens it opened, the dead taps and its summary.
  sed -n '/^monkey: screens opened/,$p' "$log" | grep -v -e '^  [0-9]*x ' -e '^  - ' || tail -n 1 "$log"
  grep -c '^  [0-9]*x ' "$log" | sed 's/^/monkey: places of dead taps: /' || true
done
echo "monkey: $runs runs passed in $(( $(date +%s) - start )) s"
