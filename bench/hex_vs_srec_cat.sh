#!/bin/sh
# Imports one generated HEX file of more than 4 MiB of data with `zorvel hex`
# and with `srec_cat` (whole processes, same machine, same run), checks that
# both images are identical and prints the times and their ratio.
#   bench/hex_vs_srec_cat.sh [BUILD_DIR]        (default: build)
# BENCH_DIR=/some/folder puts the files there instead.
# Exits non-zero when the images differ or zorvel hex is not 20 times faster.
set -eu
cd "$(dirname "$0")/.."
BIN="${1:-build}/bin"
# A memory-backed folder when there is one: the figures are then about the
# two programs, not about the disk (QSaveFile's sync on the disk adds a few
# milliseconds to zorvel hex; srec_cat does not sync).
if [ -n "${BENCH_DIR:-}" ]; then
    WORK=$(mktemp -d -p "$BENCH_DIR")
elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
    WORK=$(mktemp -d -p /dev/shm)
else
    WORK=$(mktemp -d)
fi
trap 'rm -rf "$WORK"' EXIT

set -- $("$BIN/make_bench_hex" "$WORK/fw.hex")
START=$1 END=$2 DATA=$3 TEXT=$4
echo "HEX file: $TEXT bytes of text, $DATA bytes of data, range $START:$END, in $WORK"

# Best of five runs each, in microseconds (the machine may be shared).
RUNS=5
ZORVEL=$("$BIN/time_command" $RUNS "$BIN/zorvel" hex "$WORK/fw.hex" --range "$START:$END" --out "$WORK/zorvel.bin")
SREC=$("$BIN/time_command" $RUNS srec_cat "$WORK/fw.hex" -intel -crop "0x$START" "0x$END" -fill 0xFF "0x$START" "0x$END" \
    -offset "-0x$START" -o "$WORK/srec.bin" -binary)

if cmp -s "$WORK/zorvel.bin" "$WORK/srec.bin"; then same=yes; else same=no; fi
RATIO10=$(( SREC * 10 / ZORVEL ))
echo "zorvel hex: $ZORVEL us   srec_cat: $SREC us   srec_cat/zorvel: $((RATIO10 / 10)).$((RATIO10 % 10))" \
    "  images identical: $same ($(stat -c %s "$WORK/zorvel.bin") bytes)"
[ "$same" = yes ] || exit 1
[ "$RATIO10" -ge 200 ] || exit 1
