#!/bin/sh
# `make check-windows`: compiles every source file under src/ for Windows
# with mingw-w64 in syntax-only mode, against the installed Qt headers
# (Debian ships no Qt for Windows, so nothing with Qt can be linked for it
# here), with the platform's own hidapi backend. Catches calls and headers Windows lacks (unistd.h, pipe, …)
# and code not guarded for the platform. The parts without Qt are also
# built and linked (the tree the generated headers come from).
#
#   tools/check-windows.sh [BUILD_DIR]     (default build-windows)
set -eu

SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$SOURCE/build-windows}
CXX=x86_64-w64-mingw32-g++-posix
command -v "$CXX" >/dev/null 2>&1 || {
    echo "check-windows: $CXX is not installed (tools/install-deps.sh check installs it)" >&2
    exit 1
}
QT=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
[ -d "$QT/QtCore" ] || {
    echo "check-windows: no Qt headers in $QT (tools/install-deps.sh check installs them)" >&2
    exit 1
}

# The Qt-free build for Windows: its generated headers serve the check.
mkdir -p "$BUILD"
cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$SOURCE/cmake/mingw-w64.cmake" \
    -DQZ_QT_FREE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug >"$BUILD/configure.log" 2>&1 || {
    cat "$BUILD/configure.log" >&2
    exit 1
}
cmake --build "$BUILD" -j2

# Only the headers these sources name, not the whole of /usr/include (whose
# C library headers are not Windows').
INCLUDE="$BUILD/check-include"
rm -rf "$INCLUDE"
mkdir -p "$INCLUDE"
ln -s /usr/include/hidapi "$INCLUDE/hidapi"

# The Windows build's own definitions (as CMake gives them to every file),
# and those Qt's CMake files give its users.
DEFINES=$(sed -n 's/^ *"command": "\(.*\)",$/\1/p' "$BUILD/compile_commands.json" | head -n 1 | tr ' ' '\n' |
    grep '^-D' | grep -v '_EXPORTS$' | tr '\n' ' ')
FLAGS="-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
$DEFINES -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_SERIALPORT_LIB -DQT_NETWORK_LIB
-I$SOURCE/src -I$BUILD/src/core -isystem $INCLUDE
-isystem $QT -isystem $QT/QtCore -isystem $QT/QtGui -isystem $QT/QtWidgets -isystem $QT/QtSerialPort -isystem $QT/QtNetwork"
export CXX FLAGS
LOG="$BUILD/check.log"
count=$(find "$SOURCE/src" -name '*.cpp' | wc -l)
echo "check-windows: $count files, syntax only ($CXX)"
# Two at a time: the machines are shared.
if find "$SOURCE/src" -name '*.cpp' | sort | xargs -P 2 -n 8 sh -c '
    status=0
    for f; do
        # shellcheck disable=SC2086
        $CXX $FLAGS "$f" || { echo "check-windows: FAILED $f" >&2; status=1; }
    done
    exit $status' check >"$LOG" 2>&1; then
    echo "check-windows: all $count files compile for Windows"
else
    grep -E 'error|FAILED' "$LOG" | head -n 60 >&2
    echo "check-windows: failures (whole log: $LOG)" >&2
    exit 1
fi
