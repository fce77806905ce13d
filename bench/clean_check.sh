#!/bin/sh
# Times `make check` the way CI runs it: on a fresh clone of the committed
# HEAD (no build folder, no ccache, no CTest cost data), then runs the tests
# of that clone again RUNS-1 more times and reports the median test time.
# Gates: the whole `make check` within 300 s, the test run within 15 s.
#
#   bench/clean_check.sh [RUNS]     (default 3; uncommitted changes are not in the clone)
#
# Run it on an idle machine: the figures move with anything else running.
set -eu

RUNS=${1:-3}
REPO=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qz-clean-check.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

git clone -q "$REPO" "$WORK/src"
cd "$WORK/src"
unset CMAKE_CXX_COMPILER_LAUNCHER

seconds() { date +%s.%N; }
test_time() { sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec$/\1/p' "$1" | tail -n 1; }

start=$(seconds)
if ! make check >"$WORK/check.log" 2>&1; then
    tail -n 40 "$WORK/check.log" >&2
    echo "clean_check: make check failed" >&2
    exit 1
fi
total=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN {print b - a}')
times=$(test_time "$WORK/check.log")

i=1
while [ "$i" -lt "$RUNS" ]; do
    rm -rf build-asan/Testing
    ctest --preset asan >"$WORK/test.log" 2>&1 || {
        tail -n 40 "$WORK/test.log" >&2
        echo "clean_check: the tests failed on run $((i + 1))" >&2
        exit 1
    }
    times="$times $(test_time "$WORK/test.log")"
    i=$((i + 1))
done
median=$(echo "$times" | tr ' ' '\n' | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')

printf 'clean make check: %.1f s (gate 300 s)\n' "$total"
printf 'test runs: %s s; median %s s (gate 15 s)\n' "$times" "$median"
awk -v t="$total" -v m="$median" 'BEGIN {exit !(t <= 300 && m <= 15)}' || {
    echo "clean_check: a gate is not met" >&2
    exit 1
}
