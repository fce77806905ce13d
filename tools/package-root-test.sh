#!/bin/sh
# Installs the built package into a throw-away Debian root, uses it as a
# user would and purges it, checking that nothing is left behind:
#  - a minimal Debian 12 made once with debootstrap (kept in
#    build/package-root-base; each run works on a fresh copy);
#  - `apt-get install ./quarnzorvel_*.deb` there (its Depends come from the
#    Debian mirror, as for a user);
#  - as an ordinary user: the programs' --version, a script drawn by
#    `zorvel script plot`, `zorvel udev-rules`
#    (it must read the system-wide settings, a conffile), a board command
#    against the in-process simulator, and the menu entry's command line
#    started offscreen (it must come up and write its log in the user's
#    folder);
#  - nothing the programs wrote lies outside the user's home;
#  - `apt-get purge quarnzorvel`: every file of the package is gone, the
#    conffile and the package's own folders too, and nothing else changed
#    (what its dependencies leave when they are removed in turn is theirs,
#    so they are removed after the check).
#
#   sudo tools/package-root-test.sh [DEB] [SCRATCH]
#     DEB      default: the newest build/quarnzorvel_*.deb (make package)
#     SCRATCH  default: build/package-root (removed afterwards unless
#              KEEP_ROOT=1; the checks' files are in SCRATCH.work)
#
# Needs root (chroot, mounts), debootstrap, and apt access to a Debian
# mirror. Not part of make check: it downloads and takes minutes.
set -eu

ROOT_DIR=$(cd "$(dirname "$0")/.." && pwd)
DEB=${1:-$(ls -t "$ROOT_DIR"/build/quarnzorvel_*.deb 2>/dev/null | head -n 1)}
SCRATCH=${2:-$ROOT_DIR/build/package-root}
SUITE=${SUITE:-bookworm}
BASE="$ROOT_DIR/build/package-root-base"
# The mirror this machine's apt uses for its main archive (the first
# `deb` source whose suite is SUITE), unless MIRROR names one.
host_mirror() {
    {
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            awk -v suite="$SUITE" '$1 == "deb" && $0 ~ (" " suite " ") { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }'
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            awk -v suite="$SUITE" 'BEGIN { RS = ""; FS = "\n" }
                { uri = ""; ok = 0
                  for (i = 1; i <= NF; i++) {
                      if ($i ~ /^URIs:/) { split($i, w, " "); uri = w[2] }
                      if ($i ~ /^Suites:/ && (" " $i " ") ~ (" " suite " ")) ok = 1
                  }
                  if (ok && uri != "") print uri }' "$f"
        done
    } | head -n 1
}
MIRROR=${MIRROR:-$(host_mirror)}

[ "$(id -u)" -eq 0 ] || { echo "package-root-test: run as root (chroot)" >&2; exit 1; }
[ -f "$DEB" ] || { echo "package-root-test: no package (make package first, or name one)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "package-root-test: apt-get install debootstrap" >&2; exit 1; }
[ -n "$MIRROR" ] || { echo "package-root-test: no $SUITE source in this machine's apt sources; set MIRROR" >&2; exit 1; }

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
if mountpoint -q "$SCRATCH/proc" 2>/dev/null; then
    echo "package-root-test: $SCRATCH/proc is mounted (another run?)" >&2
    exit 1
fi
rm -rf --one-file-system "$SCRATCH" "$SCRATCH.work"
mkdir -p "$SCRATCH.work"
cp -a "$BASE" "$SCRATCH"
cleanup() {
    # Whatever this run started inside the root ends first, then its /proc
    # is unmounted; the root is removed only once nothing is mounted in it.
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$SCRATCH" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    umount "$SCRATCH/proc" 2>/dev/null || true
    if mountpoint -q "$SCRATCH/proc"; then
        echo "package-root-test: $SCRATCH/proc is still mounted; the root is left as it is" >&2
        return
    fi
    [ "${KEEP_ROOT:-0}" = 1 ] || rm -rf --one-file-system "$SCRATCH"
}
trap cleanup EXIT
mount -t proc proc "$SCRATCH/proc"
in_root() { chroot "$SCRATCH" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() { chroot --userspec=tester:tester "$SCRATCH" env -i HOME=/home/tester PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
# What the root holds, without what apt and dpkg keep for themselves and
# the caches their triggers remake (the icon theme's, for the menu icon).
snapshot() {
    (cd "$SCRATCH" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache -o -path ./var/lib/apt \
        -o -path ./var/lib/dpkg -o -path ./var/log -o -path ./home/tester -o -name icon-theme.cache \) -prune -o \
        -print) | sort
}

in_root apt-get update -qq

step "install $(basename "$DEB")"
cp "$DEB" "$SCRATCH/tmp/"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$DEB")" >"$SCRATCH.work/install.log" 2>&1 ||
    { cat "$SCRATCH.work/install.log" >&2; fail "apt-get install"; exit 1; }
in_root dpkg-query -W -f='${Version} ${Status}\n' quarnzorvel
in_root dpkg -L quarnzorvel | grep -v '^/\.$' | sed 's|^|.|' | sort >"$SCRATCH.work/files"
snapshot >"$SCRATCH.work/installed"
in_root dpkg-query -W -f='${Conffiles}\n' quarnzorvel | grep -q '/etc/xdg/QuarnZorvel/QuarnController.INI' ||
    fail "the system-wide settings are not a conffile"

step "use it as a user"
for p in quarnzorvel zorvel zorvel-plot zorvel-sim; do
    as_user "$p" --version || fail "$p --version"
done
# A script built from JSON and drawn: `zorvel script plot` runs the
# zorvel-plot beside it, offscreen, with the libraries the package pulled in.
printf '%s\n' '{"model":"glenk2","lines":[{"instruction":"E1","time_tenths":0,"leds":[{"led":1,"style":1,"brightness":255}]},' \
    '{"instruction":"70","time_tenths":10}]}' >"$SCRATCH/home/tester/plot.json"
as_user zorvel script build --model glenk2 --json /home/tester/plot.json --out /home/tester/plot.spt ||
    fail "zorvel script build"
as_user zorvel script plot /home/tester/plot.spt --model glenk2 --out /home/tester/plot.svg || fail "zorvel script plot"
grep -q '<svg' "$SCRATCH/home/tester/plot.svg" 2>/dev/null || fail "zorvel script plot wrote no SVG"
as_user zorvel udev-rules >"$SCRATCH.work/rules" 2>&1 || fail "zorvel udev-rules"
grep -q 'Made from /etc/xdg/QuarnZorvel/QuarnController.INI' "$SCRATCH.work/rules" ||
    fail "zorvel does not read /etc/xdg/QuarnZorvel: $(cat "$SCRATCH.work/rules")"
as_user zorvel info --simulate quarn2 || fail "zorvel info --simulate quarn2"
# The menu entry's command, field codes dropped, as a desktop starts it.
exec_line=$(sed -n 's/^Exec=//p' "$SCRATCH/usr/share/applications/org.quarnzorvel.QuarnZorvel.desktop" | sed 's/ %[a-zA-Z]//g')
echo "menu entry: $exec_line"
rc=0
# shellcheck disable=SC2086
as_user env QT_QPA_PLATFORM=offscreen timeout 8 $exec_line >"$SCRATCH.work/gui.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || fail "the menu entry's program ended by itself (exit $rc): $(cat "$SCRATCH.work/gui.log")"
[ -s "$SCRATCH/home/tester/.local/share/QuarnZorvel/LogFile-MAIN.TXT" ] ||
    fail "the program wrote no log in the user's folder"

snapshot >"$SCRATCH.work/used"
if ! diff "$SCRATCH.work/installed" "$SCRATCH.work/used" >"$SCRATCH.work/diff"; then
    cat "$SCRATCH.work/diff" >&2
    fail "running the programs changed files outside the user's home"
fi

step "purge"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quarnzorvel >"$SCRATCH.work/purge.log" 2>&1 ||
    { cat "$SCRATCH.work/purge.log" >&2; fail "apt-get purge"; }
in_root dpkg-query -W -f='${Status}\n' quarnzorvel 2>/dev/null | grep -q 'ok installed' && fail "still installed"
snapshot >"$SCRATCH.work/purged"
# Left: paths of the package still there, but for folders another package
# holds too (they stay, as they should).
comm -12 "$SCRATCH.work/files" "$SCRATCH.work/purged" | while read -r path; do
    if [ -d "$SCRATCH/$path" ] && in_root dpkg -S "${path#.}" >/dev/null 2>&1; then
        continue
    fi
    echo "$path"
done >"$SCRATCH.work/left"
[ -s "$SCRATCH.work/left" ] && fail "the purge left the package's files: $(cat "$SCRATCH.work/left")"
for dir in ./etc/xdg/QuarnZorvel ./usr/share/quarnzorvel; do
    [ -e "$SCRATCH/$dir" ] && fail "$dir is left after the purge"
done
comm -13 "$SCRATCH.work/installed" "$SCRATCH.work/purged" >"$SCRATCH.work/new"
[ -s "$SCRATCH.work/new" ] && fail "the purge added files: $(cat "$SCRATCH.work/new")"
comm -23 "$SCRATCH.work/installed" "$SCRATCH.work/purged" | comm -23 - "$SCRATCH.work/files" >"$SCRATCH.work/gone"
[ -s "$SCRATCH.work/gone" ] && fail "the purge removed files that were not the package's: $(cat "$SCRATCH.work/gone")"
echo "removed: $(comm -12 "$SCRATCH.work/files" "$SCRATCH.work/installed" | comm -23 - "$SCRATCH.work/purged" | wc -l) paths of the package"
in_root env DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -qq >/dev/null 2>&1 || true

if [ "$failures" -ne 0 ]; then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "package-root-test: installed, used and purged cleanly in a throw-away $SUITE root"
