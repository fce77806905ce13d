#!/bin/bash
# Builds the Debian package from a copy of the source tree (the files git
# knows, changes included) and leaves the .deb files in BUILD_DIR, then
# runs lintian on them: any error or warning fails.
#
#   tools/build-package.sh [BUILD_DIR]
#
# The tests are `make check`'s job, so by default the package is built
# without them (DEB_BUILD_OPTIONS=nocheck, build profile nocheck): neither
# GoogleTest nor the test programs are needed. PACKAGE_TESTS=1 builds and
# runs the test suite in the package build (dh_auto_test), as a Debian
# build daemon does.
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
VERSION=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Version)
WORK="$BUILD/package"
TREE="$WORK/quarnzorvel-$VERSION"

rm -rf "$WORK"
mkdir -p "$TREE"
if git -C "$SOURCE" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked and new files, without what .gitignore leaves out (the build
    # folders) and without files deleted but not yet committed.
    cd "$SOURCE"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
        tar --null --files-from=- -cf - | tar -C "$TREE" -xf -
    cd - >/dev/null
else
    (cd "$SOURCE" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | (cd "$TREE" && tar -xf -)
fi

if [ "${PACKAGE_TESTS:-0}" = 1 ]; then
    PROFILE=""
else
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck"
    PROFILE="-Pnocheck"
fi
JOBS=$(nproc 2>/dev/null || echo 2)
[ "$JOBS" -gt 2 ] && JOBS=2
echo "Building the package in $TREE (log: $WORK/build.log)"
if ! (cd "$TREE" && dpkg-buildpackage -us -uc -b -j"$JOBS" $PROFILE) >"$WORK/build.log" 2>&1; then
    tail -n 60 "$WORK/build.log" >&2
    echo "build-package.sh: dpkg-buildpackage failed; the whole log is $WORK/build.log" >&2
    exit 1
fi

rm -f "$BUILD"/quarnzorvel_*.deb "$BUILD"/quarnzorvel-dbgsym_*.deb
cp "$WORK"/*.deb "$BUILD"/
CHANGES=$(ls "$WORK"/quarnzorvel_"$VERSION"_*.changes)
echo "lintian $CHANGES"
lintian --info --display-info --fail-on error,warning "$CHANGES"
ls "$BUILD"/quarnzorvel_*.deb
