#!/bin/sh
# `zorvel hex` against `srec_cat` and `cat` on generated HEX files (whole
# processes, same machine, same run), checking that zorvel's and srec_cat's
# images are identical:
#   - a large file (50 MiB of text by default), where process start is
#     noise: wall time of srec_cat / zorvel hex (medians), gate 50;
#   - a small file (6 MiB of text): CPU time (user + system) of zorvel hex /
#     cat of the same file in paired rounds, gate 2: the import reads no
#     slower than the file can be read, process start included.
#   bench/hex_vs_srec_cat.sh [BUILD_DIR]        (default: build)
# BENCH_DIR=/some/folder puts the files there; LARGE_MB and SMALL_MB change
# the sizes. Exits non-zero when the images differ or a gate is missed.
set -eu
cd "$(dirname "$0")/.."
BIN="${1:-build}/bin"
LARGE_MB=${LARGE_MB:-50}
SMALL_MB=${SMALL_MB:-6}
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

# ratio A B: A / B with one decimal.
ratio() { echo "$1 $2" | awk '{printf "%.1f", $1 / $2}'; }

# time_command prints: min wall, median wall, min CPU, median CPU (us), max RSS (kB).
set -- $("$BIN/make_bench_hex" "$WORK/large.hex" "$LARGE_MB")
START=$1 END=$2 DATA=$3 TEXT=$4
echo "large HEX file: $TEXT bytes of text, $DATA bytes of data, range $START:$END, in $WORK"
set -- $("$BIN/time_command" 5 "$BIN/zorvel" hex "$WORK/large.hex" --range "$START:$END" --out "$WORK/zorvel.bin")
Z_WALL=$2 Z_CPU=$4 Z_RSS=$5
set -- $("$BIN/time_command" 3 srec_cat "$WORK/large.hex" -intel -crop "0x$START" "0x$END" \
    -fill 0xFF "0x$START" "0x$END" -offset "-0x$START" -o "$WORK/srec.bin" -binary)
S_WALL=$2
set -- $("$BIN/time_command" 5 cat "$WORK/large.hex")
C_CPU=$4
if cmp -s "$WORK/zorvel.bin" "$WORK/srec.bin"; then same=yes; else same=no; fi
SPEEDUP=$(ratio "$S_WALL" "$Z_WALL")
echo "  zorvel hex: $Z_WALL us wall, $Z_CPU us CPU, $Z_RSS kB resident"
echo "  srec_cat:   $S_WALL us wall    srec_cat/zorvel: $SPEEDUP (gate 50)"
echo "  cat:        $C_CPU us CPU      zorvel/cat CPU: $(ratio "$Z_CPU" "$C_CPU")"
echo "  images identical: $same ($(stat -c %s "$WORK/zorvel.bin") bytes)"
[ "$same" = yes ] || fail=1
awk "BEGIN {exit !($SPEEDUP >= 50)}" || fail=1
rm -f "$WORK/large.hex" "$WORK/zorvel.bin" "$WORK/srec.bin"

set -- $("$BIN/make_bench_hex" "$WORK/small.hex" "$SMALL_MB")
START=$1 END=$2 DATA=$3 TEXT=$4
echo "small HEX file: $TEXT bytes of text, range $START:$END"
# Paired: seven rounds of three runs of each, one after the other, and the
# median of the rounds' ratios, so a drift of the machine's speed between
# two long batches does not decide the figure.
RATIOS=""
Z_ALL=""
C_ALL=""
for round in 1 2 3 4 5 6 7; do
    set -- $("$BIN/time_command" 3 "$BIN/zorvel" hex "$WORK/small.hex" --range "$START:$END" --out "$WORK/zorvel.bin")
    Z_CPU=$4
    set -- $("$BIN/time_command" 3 cat "$WORK/small.hex")
    C_CPU=$4
    RATIOS="$RATIOS $(echo "$Z_CPU $C_CPU" | awk '{printf "%.3f", $1 / $2}')"
    Z_ALL="$Z_ALL $Z_CPU"
    C_ALL="$C_ALL $C_CPU"
done
median() { echo "$@" | tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
CPU_RATIO=$(median $RATIOS | awk '{printf "%.1f", $1}')
echo "  zorvel hex: $(median $Z_ALL) us CPU   cat: $(median $C_ALL) us CPU   (medians of seven paired rounds)"
echo "  zorvel/cat per round:$RATIOS   median: $CPU_RATIO (gate 2)"
awk "BEGIN {exit !($CPU_RATIO <= 2)}" || fail=1
exit $fail
