#!/bin/sh
# The whole `zorvel` process where a user feels it, against generated files
# and a simulated board (same machine, same run):
#   - `zorvel hex` on a 1 MiB HEX file: median wall time, gate 50 ms;
#   - on a 6 MiB HEX file against `srec_cat` making the same image: wall
#     time of srec_cat / zorvel hex, gate 10, images identical;
#   - `zorvel info --simulate quarn2`: wall time against a bare Qt start
#     (bare_core_app) plus the command's own CPU time in-process
#     (bench_info_work), gate 1.5: the command waits for nothing.
# Comparisons run the two programs in turn and take the ratio pair by pair
# (the median of the pairs), so the machine's drift during the runs
# cancels; the CPU-time ratio is printed beside the wall-time one. The load
# average comes first: on a shared machine, read the figures with it.
#   bench/zorvel_cli.sh [BUILD_DIR]        (default: build)
# BENCH_DIR=/some/folder puts the files there. Exits non-zero when the
# images differ or a gate is missed.
# Figures are split into the positional words on purpose; the functions
# handed to `paired` are called through it.
# shellcheck disable=SC2046,SC2317
set -eu
cd "$(dirname "$0")/.."
BIN="${1:-build}/bin"
# A memory-backed folder when there is one: the figures are then about the
# programs, not about the disk.
if [ -n "${BENCH_DIR:-}" ]; then
    WORK=$(mktemp -d -p "$BENCH_DIR")
elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
    WORK=$(mktemp -d -p /dev/shm)
else
    WORK=$(mktemp -d)
fi
trap 'rm -rf "$WORK"' EXIT
fail=0
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }
gate() { awk "BEGIN {exit !($1)}" || fail=1; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# paired RUNS A B: runs the shell functions A and B in turn (one warm-up
# each first), each a single time_command run; prints the medians of A's
# wall time, B's wall time, B/A by wall and B/A by CPU.
paired() {
    "$2" >/dev/null
    "$3" >/dev/null
    : >"$WORK/pairs"
    i=0
    while [ "$i" -lt "$1" ]; do
        a=$("$2")
        b=$("$3")
        echo "$a $b" | awk '{print $2, $7, $7 / $2, $9 / $4}' >>"$WORK/pairs"
        i=$((i + 1))
    done
    for column in 1 2 3 4; do
        awk -v c="$column" '{print $c}' "$WORK/pairs" | median
    done | tr '\n' ' '
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"

# time_command prints: min wall, median wall, min CPU, median CPU (us), max RSS (kB).
set -- $("$BIN/make_bench_hex" "$WORK/one.hex" 1)
START=$1 END=$2 TEXT=$4
set -- $("$BIN/time_command" 11 "$BIN/zorvel" hex "$WORK/one.hex" --range "$START:$END" --out "$WORK/one.bin")
echo "zorvel hex, $TEXT bytes of HEX text: $2 us wall (median of 11), $4 us CPU, $5 kB resident (gate 50000 us)"
gate "$2 < 50000"

set -- $("$BIN/make_bench_hex" "$WORK/six.hex" 6)
START=$1 END=$2 TEXT=$4
zorvel_six() {
    "$BIN/time_command" 1 "$BIN/zorvel" hex "$WORK/six.hex" --range "$START:$END" --out "$WORK/zorvel.bin"
}
srec_six() {
    "$BIN/time_command" 1 srec_cat "$WORK/six.hex" -intel -crop "0x$START" "0x$END" \
        -fill 0xFF "0x$START" "0x$END" -offset "-0x$START" -o "$WORK/srec.bin" -binary
}
set -- $(paired 5 zorvel_six srec_six)
if cmp -s "$WORK/zorvel.bin" "$WORK/srec.bin"; then same=yes; else same=no; fi
echo "$TEXT bytes of HEX text: zorvel hex $1 us, srec_cat $2 us wall;" \
    "srec_cat/zorvel $(ratio "$3" 1) by wall (gate 10), $(ratio "$4" 1) by CPU (5 pairs); images identical: $same"
[ "$same" = yes ] || fail=1
gate "$3 >= 10"

WORKED=$("$BIN/bench_info_work" 15)
bare_start() { "$BIN/time_command" 1 "$BIN/bare_core_app"; }
zorvel_info() { "$BIN/time_command" 1 "$BIN/zorvel" info --simulate quarn2; }
set -- $(paired 11 bare_start zorvel_info)
echo "zorvel info --simulate quarn2: $2 us wall; bare Qt start $1 us + the command's CPU $WORKED us;" \
    "ratio $(ratio "$2" "$(($1 + WORKED))") (gate 1.5, 11 pairs)"
gate "$2 <= 1.5 * ($1 + $WORKED)"
exit $fail
