#!/usr/bin/env bash
# The whole CTest suite of a build folder while busy loops compete for every processor:
# no test may depend on how much of the machine it gets.
#
#   tests/under_load.sh BUILD_DIR [ctest options...]
#
# Starts twice as many busy loops as processors (PAYCALC_LOAD=N: N loops), runs
# `ctest --test-dir BUILD_DIR --output-on-failure` (-j from PAYCALC_JOBS, else every
# processor; options after BUILD_DIR are passed on), ends the loops however it ends,
# and reports the tests that failed. Exits with ctest's status.
set -uo pipefail

if [ $# -lt 1 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
  echo "usage: $0 BUILD_DIR [ctest options...]  (BUILD_DIR: a configured and built folder)" >&2
  exit 2
fi
dir=$1
shift

cpus=$(nproc 2>/dev/null || echo 2)
loops=${PAYCALC_LOAD:-$((2 * cpus))}
jobs=${PAYCALC_JOBS:-$cpus}

busy=()
tests=""
stop_loops() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null; done
  busy=()
}
# On a signal ctest is stopped too, without waiting for it to end by itself (a test
# it had started still ends within its own time limit).
stop_all() {
  [ -n "$tests" ] && kill -TERM "$tests" 2>/dev/null
  stop_loops
  exit "$1"
}
trap stop_loops EXIT
trap 'stop_all 130' INT
trap 'stop_all 143' TERM
trap 'stop_all 129' HUP

for ((i = 0; i < loops; i++)); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done

log=$(mktemp)
trap 'stop_loops; rm -f "$log"' EXIT
echo "under load: $loops busy loops on $cpus processors; ctest -j $jobs in $dir"
start=$(date +%s)
# ctest runs in the background so that a signal is acted on at once (a script
# waiting for a command in the foreground takes its signals only after it).
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" >"$log" 2>&1 &
tests=$!
tail -n +1 -f --pid="$tests" "$log" &
shown=$!
wait "$tests"
status=$?
tests=""
wait "$shown"
stop_loops

# ctest lists what failed after "The following tests FAILED:", one "  N - name ... (why)"
# a line; the name is kept with the why.
failed=$(sed -n '/^The following tests FAILED:/,$p' "$log" |
  sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*\((.*)\)$/\1 \2/p')
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
echo "under load ($loops busy loops, $(($(date +%s) - start)) s): ${summary:-no ctest summary}"
if [ -n "$failed" ]; then
  echo "failed under load:"
  while IFS= read -r name; do echo "  $name"; done <<<"$failed"
fi
exit "$status"
