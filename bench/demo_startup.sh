#!/bin/sh
# Start-up of the desktop program on a simulated Quarn Controller II under a
# virtual display, beside a bare Qt window built with the same compiler and
# Qt: milliseconds from the start of the process to the X server's map of
# the main window, and to the map of the board's panel (the handshake done,
# "Connected"), and the resident memory then. Several runs; medians.
#   bench/demo_startup.sh [PROGRAM] [RUNS]
# PROGRAM defaults to build/bin/quarnzorvel (any path works); the bench
# programs are taken from its folder. RUNS defaults to 7.
set -eu
BIN=$(realpath "${1:-build/bin/quarnzorvel}")
RUNS=${2:-7}
DIR=$(dirname "$BIN")
[ -x "$BIN" ] || { echo "build the program first: $BIN not found" >&2; exit 2; }
for tool in startup_probe bare_qt_window; do
    [ -x "$DIR/$tool" ] || { echo "$DIR/$tool not found (build the bench targets)" >&2; exit 2; }
done

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$BIN" "$RUNS"
fi

# The program writes its log and data files in the current folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

# startup_probe starts the program, times the maps from X events and ends it.
: >bare.txt
: >prog.txt
i=0
while [ "$i" -lt "$RUNS" ]; do
    "$DIR/startup_probe" 10000 "Bare Qt Window" -- "$DIR/bare_qt_window" >>bare.txt
    "$DIR/startup_probe" 10000 "Quarn Control Center" "Quarn Controller TWO USB Control" -- \
        "$BIN" --simulate quarn2 >>prog.txt
    i=$((i + 1))
done

bare=$(awk '{print $1}' bare.txt | median)
bare_rss=$(awk '{print $2}' bare.txt | median)
shown=$(awk '{print $1}' prog.txt | median)
connected=$(awk '{print $2}' prog.txt | median)
rss=$(awk '{print $3}' prog.txt | median)
echo "medians of $RUNS runs, from process start to the X map of the window:"
echo "  bare Qt window shown:           $bare ms   (resident $bare_rss kB)"
echo "  main window shown:              $shown ms   ($((shown - bare)) ms more than the bare window)"
echo "  connected (board panel shown):  $connected ms   (resident $rss kB)"
