#!/bin/sh
# Takes data/screenshots/quarnzorvel.png (the AppStream screenshot) from the
# real windows: the built desktop program with a simulated Quarn Controller
# II on a virtual X display, once its control panel is open. Run it after a
# visible change and commit the picture. Needs the packages xvfb, xauth,
# x11-apps, xdotool and netpbm.
#
#   tools/take-screenshot.sh [PROGRAM]     (default build/bin/quarnzorvel)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PROGRAM=${1:-$ROOT/build/bin/quarnzorvel}
OUT="$ROOT/data/screenshots/quarnzorvel.png"
mkdir -p "$(dirname "$OUT")"

# No window manager runs on the virtual display, so the windows overlap:
# the panel is moved beside the main window, each is taken by itself and
# the two are put side by side on white.
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    program=$1 out=$2 work=$(mktemp -d)
    ASAN_OPTIONS=detect_leaks=0 "$program" --simulate quarn2 >/dev/null 2>&1 &
    pid=$!
    # The panel appears once the handshake is done.
    tries=0
    until panel=$(xdotool search --name "^Quarn Controller TWO" 2>/dev/null | head -n 1) && [ -n "$panel" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || { echo "take-screenshot: the panel did not open" >&2; kill "$pid"; exit 1; }
        sleep 0.2
    done
    main=$(xdotool search --name "^Quarn Control Center" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool windowmove "$panel" "$WIDTH" 0
    sleep 2
    xwd -silent -id "$main" | xwdtopnm 2>/dev/null | pnmpad -white -right=12 >"$work/main.pnm"
    xwd -silent -id "$panel" | xwdtopnm >"$work/panel.pnm" 2>/dev/null
    kill "$pid"
    pnmcat -white -lr -jtop "$work/main.pnm" "$work/panel.pnm" | pnmtopng -compression 9 >"$out"
    rm -r "$work"
' take "$PROGRAM" "$OUT"
echo "take-screenshot: $OUT"
