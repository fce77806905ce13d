#!/bin/sh
# Installs the Debian packages a make target needs, only those that are
# missing. Uses sudo when not run as root.
#
#   tools/install-deps.sh [check|demo|bench|package|package-test|fuzz]...   (default: check)
#
# check    build (clang) and run the test suite, with the install layout check
#          and the Windows cross build (also what make check-windows needs)
# demo     the optimised build and the program on a (virtual) display
# bench    the benchmarks and the comparison tools they run
# package  the Debian package (make package)
# package-test  the install, use and purge of the package in a throw-away
#          Debian root (make package-test)
# fuzz     the whole project built with clang and libFuzzer (make fuzz)
#
# On a system without apt-get it prints which packages (Debian names) to
# install, and fails only when it knows some are missing.
set -eu

# Compiling and linking the shipped programs.
PROGRAMS="cmake ninja-build g++ make pkgconf
qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
libhidapi-dev libudev-dev"
# ... and the tests (lld links the large test programs quicker).
BUILD="$PROGRAMS lld libgtest-dev libgmock-dev"
# The install layout check: man pages made with help2man and rendered with
# man, the desktop entry and the AppStream data validated.
LAYOUT="help2man man-db groff-base desktop-file-utils appstream"
# The translation template (lupdate) and translations (lrelease); Qt's own
# translations, which the program loads for the desktop's language and a
# test loads in German.
TRANSLATIONS="qt6-l10n-tools qt6-translations-l10n"
# The optimised build also builds the benchmarks.
OPTIMISED="libbenchmark-dev"
DISPLAY_TOOLS="xvfb xauth"
# The Debian package: its build (tests left to make check) and lintian.
PACKAGING="dpkg-dev debhelper lintian"
# clang (clang++ is what the asan and fuzz presets name) with its sanitizer
# and libFuzzer runtimes. The test build uses it: it compiles the tests in
# about half the time GCC takes.
CLANG="clang clang-14 libclang-rt-14-dev"
# The Windows cross build of the parts without Qt (make check) and the
# syntax check of every source for Windows (make check-windows).
WINDOWS="g++-mingw-w64-x86-64-posix"

packages_for() {
    case "$1" in
    check) echo "$BUILD $CLANG $LAYOUT $WINDOWS $TRANSLATIONS" ;;
    demo) echo "$BUILD $LAYOUT $OPTIMISED $DISPLAY_TOOLS" ;;
    bench) echo "$BUILD $LAYOUT $OPTIMISED $DISPLAY_TOOLS srecord xdotool" ;;
    package) echo "$PROGRAMS help2man qt6-l10n-tools $PACKAGING" ;;
    package-test) echo "debootstrap" ;;
    fuzz) echo "$BUILD $CLANG" ;;
    *)
        echo "install-deps.sh: unknown target \"$1\" (check, demo, bench, package, package-test or fuzz)" >&2
        exit 2
        ;;
    esac
}

[ $# -eq 0 ] && set -- check
wanted=""
for target in "$@"; do
    packages_for "$target" >/dev/null || exit 2
    for p in $(packages_for "$target"); do
        case " $wanted " in *" $p "*) ;; *) wanted="$wanted $p" ;; esac
    done
done

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps.sh: this is not a Debian-like system; make sure the equivalents of these Debian" >&2
    echo "packages are installed:$wanted" >&2
    exit 0
fi

missing=""
for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps.sh: apt-get is not available; install these packages, then run make again:$missing" >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "install-deps.sh: run as root (sudo is not available): apt-get install$missing" >&2
    exit 1
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
