#!/bin/sh
# The whole `zorvel` process where a user feels it, against generated files
# and a simulated board (same machine, same run):
#   - `zorvel hex` on a 1 MiB HEX file: median wall time, gate 50 ms;
#   - on a 6 MiB HEX file against `srec_cat` making the same image: wall
#     time of srec_cat / zorvel hex (medians), gate 10, images identical;
#   - `zorvel info --simulate quarn2`: median wall time against a bare Qt
#     start (bare_core_app) plus the command's own CPU time in-process
#     (bench_info_work), gate 1.5: the command waits for nothing.
#   bench/zorvel_cli.sh [BUILD_DIR]        (default: build)
# BENCH_DIR=/some/folder puts the files there. Exits non-zero when the
# images differ or a gate is missed.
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

# time_command prints: min wall, median wall, min CPU, median CPU (us), max RSS (kB).
set -- $("$BIN/make_bench_hex" "$WORK/one.hex" 1)
START=$1 END=$2 TEXT=$4
set -- $("$BIN/time_command" 11 "$BIN/zorvel" hex "$WORK/one.hex" --range "$START:$END" --out "$WORK/one.bin")
echo "zorvel hex, $TEXT bytes of HEX text: $2 us wall (median of 11), $4 us CPU, $5 kB resident (gate 50000 us)"
gate "$2 < 50000"

set -- $("$BIN/make_bench_hex" "$WORK/six.hex" 6)
START=$1 END=$2 TEXT=$4
set -- $("$BIN/time_command" 5 "$BIN/zorvel" hex "$WORK/six.hex" --range "$START:$END" --out "$WORK/zorvel.bin")
Z_WALL=$2
set -- $("$BIN/time_command" 3 srec_cat "$WORK/six.hex" -intel -crop "0x$START" "0x$END" \
    -fill 0xFF "0x$START" "0x$END" -offset "-0x$START" -o "$WORK/srec.bin" -binary)
S_WALL=$2
if cmp -s "$WORK/zorvel.bin" "$WORK/srec.bin"; then same=yes; else same=no; fi
echo "$TEXT bytes of HEX text: zorvel hex $Z_WALL us, srec_cat $S_WALL us wall;" \
    "srec_cat/zorvel $(ratio "$S_WALL" "$Z_WALL") (gate 10); images identical: $same"
[ "$same" = yes ] || fail=1
gate "$S_WALL >= 10 * $Z_WALL"

set -- $("$BIN/time_command" 11 "$BIN/bare_core_app")
BARE=$2
WORKED=$("$BIN/bench_info_work" 15)
set -- $("$BIN/time_command" 11 "$BIN/zorvel" info --simulate quarn2)
INFO=$2
echo "zorvel info --simulate quarn2: $INFO us wall; bare Qt start $BARE us + the command's CPU $WORKED us;" \
    "ratio $(ratio "$INFO" "$((BARE + WORKED))") (gate 1.5)"
gate "$INFO <= 1.5 * ($BARE + $WORKED)"
exit $fail
