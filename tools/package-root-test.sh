#!/bin/sh
# Installs the built package into a throw-away Debian root, uses it as a
# user would and purges it, checking that nothing is left behind:
#  - a minimal Debian 12 made once with debootstrap (kept in
#    build/package-root-base; each run works on a fresh copy);
#  - `apt-get install ./quarnzorvel_*.deb` there (its Depends come from the
#    Debian mirror, as for a user);
#  - as an ordinary user: the programs' --version, `zorvel udev-rules`
#    (it must read the system-wide settings, a conffile), a board command
#    against the in-process simulator, and the menu entry's command line
#    started offscreen (it must come up and write its log in the user's
#    folder);
#  - `apt-get purge --autoremove`: the root's files are then the same as
#    before the install (caches and logs aside), /etc/xdg/QuarnZorvel gone,
#    and nothing the programs wrote is left outside the user's home.
#
#   sudo tools/package-root-test.sh [DEB] [SCRATCH]
#     DEB      default: the newest build/quarnzorvel_*.deb (make package)
#     SCRATCH  default: build/package-root (removed afterwards unless
#              KEEP_ROOT=1)
#
# Needs root (chroot, mounts), debootstrap, and apt access to a Debian
# mirror. Not part of make check: it downloads and takes minutes.
set -eu

ROOT_DIR=$(cd "$(dirname "$0")/.." && pwd)
DEB=${1:-$(ls -t "$ROOT_DIR"/build/quarnzorvel_*.deb 2>/dev/null | head -n 1)}
SCRATCH=${2:-$ROOT_DIR/build/package-root}
BASE="$ROOT_DIR/build/package-root-base"
MIRROR=${MIRROR:-http://deb.debian.org/debian}
SUITE=${SUITE:-bookworm}

[ "$(id -u)" -eq 0 ] || { echo "package-root-test: run as root (chroot)" >&2; exit 1; }
[ -f "$DEB" ] || { echo "package-root-test: no package (make package first, or name one)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "package-root-test: apt-get install debootstrap" >&2; exit 1; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "== $*"; }

if [ ! -x "$BASE/bin/sh" ]; then
    step "debootstrap $SUITE into $BASE (once)"
    rm -rf "$BASE"
    debootstrap --variant=minbase "$SUITE" "$BASE" "$MIRROR" >"$ROOT_DIR/build/package-root-base.log" 2>&1 || {
        tail -n 30 "$ROOT_DIR/build/package-root-base.log" >&2
        exit 1
    }
    chroot "$BASE" useradd --create-home tester
fi

step "a throw-away copy in $SCRATCH"
rm -rf "$SCRATCH"
cp -a "$BASE" "$SCRATCH"
cleanup() {
    umount "$SCRATCH/proc" 2>/dev/null || true
    [ "${KEEP_ROOT:-0}" = 1 ] || rm -rf "$SCRATCH"
}
trap cleanup EXIT
mount -t proc proc "$SCRATCH/proc"
in_root() { chroot "$SCRATCH" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() { chroot --userspec=tester:tester "$SCRATCH" env -i HOME=/home/tester PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
# What the root holds, without what apt and dpkg keep for themselves.
snapshot() {
    (cd "$SCRATCH" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache -o -path ./var/lib/apt \
        -o -path ./var/lib/dpkg -o -path ./var/log -o -path ./home/tester \) -prune -o -print) | sort
}

in_root apt-get update -qq
snapshot >"$SCRATCH.before"

step "install $(basename "$DEB")"
cp "$DEB" "$SCRATCH/tmp/"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$DEB")" >"$SCRATCH.install.log" 2>&1 ||
    { cat "$SCRATCH.install.log" >&2; fail "apt-get install"; exit 1; }
in_root dpkg-query -W -f='${Version} ${Status}\n' quarnzorvel
in_root dpkg-query -W -f='${Conffiles}\n' quarnzorvel | grep -q '/etc/xdg/QuarnZorvel/QuarnController.INI' ||
    fail "the system-wide settings are not a conffile"

step "use it as a user"
for p in quarnzorvel zorvel zorvel-sim; do
    as_user "$p" --version || fail "$p --version"
done
as_user zorvel udev-rules >"$SCRATCH.rules" 2>&1 || fail "zorvel udev-rules"
grep -q 'Made from /etc/xdg/QuarnZorvel/QuarnController.INI' "$SCRATCH.rules" ||
    fail "zorvel does not read /etc/xdg/QuarnZorvel: $(cat "$SCRATCH.rules")"
as_user zorvel info --simulate quarn2 || fail "zorvel info --simulate quarn2"
# The menu entry's command, field codes dropped, as a desktop starts it.
exec_line=$(sed -n 's/^Exec=//p' "$SCRATCH/usr/share/applications/org.quarnzorvel.QuarnZorvel.desktop" | sed 's/ %[a-zA-Z]//g')
echo "menu entry: $exec_line"
rc=0
# shellcheck disable=SC2086
as_user env QT_QPA_PLATFORM=offscreen timeout 8 $exec_line >"$SCRATCH.gui.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || fail "the menu entry's program ended by itself (exit $rc): $(cat "$SCRATCH.gui.log")"
[ -s "$SCRATCH/home/tester/.local/share/QuarnZorvel/LogFile-MAIN.TXT" ] ||
    fail "the program wrote no log in the user's folder"

step "purge"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq --autoremove quarnzorvel >"$SCRATCH.purge.log" 2>&1 ||
    { cat "$SCRATCH.purge.log" >&2; fail "apt-get purge"; }
in_root dpkg-query -W -f='${Status}\n' quarnzorvel 2>/dev/null | grep -q 'ok installed' && fail "still installed"
[ -e "$SCRATCH/etc/xdg/QuarnZorvel" ] && fail "/etc/xdg/QuarnZorvel is left after the purge"
snapshot >"$SCRATCH.after"
if ! diff "$SCRATCH.before" "$SCRATCH.after" >"$SCRATCH.diff"; then
    cat "$SCRATCH.diff" >&2
    fail "the purge left the root different from before the install"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "package-root-test: installed, used and purged cleanly in a throw-away $SUITE root"
