#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need, only
# those that are missing. Uses sudo when not run as root.
set -eu

PACKAGES="cmake ninja-build g++ lld make pkg-config
qt6-base-dev qt6-serialport-dev libgl-dev
libhidapi-dev libsimpleini-dev libicu-dev
libgtest-dev libgmock-dev libbenchmark-dev
srecord xvfb xauth xdotool"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
