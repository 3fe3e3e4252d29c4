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
stop_loops() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null; done
  busy=()
}
trap stop_loops EXIT
trap 'stop_loops; exit 130' INT
trap 'stop_loops; exit 143' TERM
trap 'stop_loops; exit 129' HUP

for ((i = 0; i < loops; i++)); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done

log=$(mktemp)
echo "under load: $loops busy loops on $cpus processors; ctest -j $jobs in $dir"
start=$(date +%s)
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
stop_loops

# ctest lists what failed after "The following tests FAILED:", one "  N - name (why)" a line.
failed=$(sed -n '/^The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\)$/\1/p')
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
rm -f "$log"
echo "under load ($loops busy loops, $(($(date +%s) - start)) s): ${summary:-no ctest summary}"
if [ -n "$failed" ]; then
  echo "failed under load:"
  while IFS= read -r name; do echo "  $name"; done <<<"$failed"
fi
exit "$status"
