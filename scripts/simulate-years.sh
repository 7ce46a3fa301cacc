#!/usr/bin/env bash
# Runs the simulated year on COUNT fresh random seeds (default 20), as many at
# once as there are cores, in the tested build (scripts/test.sh makes it).
# Prints every seed that fails; TEMPOLARIS_YEAR_SEED=SEED repeats one.
set -euo pipefail
count=${1:-20}
top=$(cd "$(dirname "$0")/.." && pwd)
tests="$top/build/bin/core_tests"
if [ ! -x "$tests" ]; then
  echo "$tests is missing: run scripts/test.sh first" >&2
  exit 2
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_year() {
  if TEMPOLARIS_YEAR_SEED=$1 "$tests" --gtest_filter='SimulatedYear.*' >"$logs/$1" 2>&1; then
    grep -h '^\[ year' "$logs/$1"
  else
    # One write, so that the lines of parallel runs do not interleave.
    printf 'FAILED: seed %s\n%s\n' "$1" \
      "$(grep -h -A2 'Failure' "$logs/$1" | grep -v -e Failure -e '^Failed$' -e '^--' | head -5)"
  fi
}
export -f run_year
export tests logs

od -An -tu4 -N$((4 * count)) /dev/urandom | tr -s ' ' '\n' | grep . |
  xargs -P"$(nproc)" -I{} bash -c 'run_year {}' | tee "$logs/all"
! grep -q '^FAILED' "$logs/all"
