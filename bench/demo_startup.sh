#!/bin/sh
# Measures the built program on a simulated Quarn Controller II under a
# virtual display: time from start to the main window being shown, time to
# the board's panel opening (the handshake done, "Connected"), and the
# resident memory once connected.
#   bench/demo_startup.sh [path/to/quarnzorvel]
set -eu
BIN=${1:-build/bin/quarnzorvel}
[ -x "$BIN" ] || { echo "build the program first: $BIN not found" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is needed (make deps)" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
now_ms() { date +%s%3N; }

start=$(now_ms)
"$OLDPWD/$BIN" --simulate quarn2 >/dev/null 2>&1 &
pid=$!

wait_window() {
    while ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
        sleep 0.01
    done
    now_ms
}

shown=$(wait_window "Quarn Control Center")
connected=$(wait_window "Quarn Controller TWO USB Control")
rss=$(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")
echo "main window shown after $((shown - start)) ms"
echo "connected (panel open) after $((connected - start)) ms"
echo "resident memory when connected: $rss"
