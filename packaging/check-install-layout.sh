#!/bin/sh
# Installs a build into a scratch root (DESTDIR) and checks what a desktop
# and a package manager rely on: every file in its place, the desktop entry
# and the AppStream data valid, the udev rules granting access the safe way,
# each man page rendering cleanly, the programs finding their data and their
# settings (per user, then system-wide, never the program's folder) from the
# installed tree, and the bash completion offering the tool's commands.
#
#   packaging/check-install-layout.sh BUILD_DIR SCRATCH_DIR PREFIX SYSCONFDIR
#
# PREFIX and SYSCONFDIR are the build's install prefix and full
# configuration folder (/usr and /etc for the Debian package).
set -eu

BUILD=$1
SCRATCH=$2
PREFIX=$3
SYSCONF=$4
ID=org.quarnzorvel.QuarnZorvel
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
need() {
    command -v "$1" >/dev/null 2>&1 || {
        echo "FAIL: $1 is not installed (tools/install-deps.sh check installs it)" >&2
        exit 1
    }
}
need desktop-file-validate
need appstreamcli
need man
need ldd

# The root to install into, and a folder for what the checks write.
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/root" "$SCRATCH/work"
SCRATCH=$(cd "$SCRATCH" && pwd)
WORK="$SCRATCH/work"
DESTDIR="$SCRATCH/root" cmake --install "$BUILD" >"$WORK/install.log" 2>&1 || {
    cat "$WORK/install.log" >&2
    fail "cmake --install"
    exit 1
}
# The installed tree and its system-wide settings folder.
DEST="$SCRATCH/root$PREFIX"
ETC="$SCRATCH/root$SYSCONF/xdg/QuarnZorvel"

for f in bin/quarnzorvel bin/zorvel bin/zorvel-plot bin/zorvel-sim share/quarnzorvel/Help.html \
    share/applications/$ID.desktop share/icons/hicolor/scalable/apps/$ID.svg share/metainfo/$ID.metainfo.xml \
    share/man/man1/quarnzorvel.1 share/man/man1/zorvel.1 share/man/man1/zorvel-plot.1 share/man/man1/zorvel-sim.1 \
    share/bash-completion/completions/zorvel lib/udev/rules.d/70-zorvel.rules; do
    [ -s "$DEST/$f" ] || fail "$f is missing"
done
[ -s "$ETC/QuarnController.INI" ] || fail "the system-wide settings are not in $SYSCONF/xdg/QuarnZorvel"
cmp -s "$ETC/QuarnController.INI" "$(dirname "$0")/../data/QuarnController.INI" ||
    fail "the system-wide settings are not the shipped defaults"
[ -e "$DEST/share/quarnzorvel/QuarnController.INI" ] && fail "a second copy of the settings is installed in share/"
[ -e "$DEST/bin/Help.html" ] && fail "Help.html is installed beside the programs"
[ -e "$DEST/libexec" ] && fail "something is installed in libexec/"
# Linked against the system's libraries, so their security updates reach
# the programs (a static program is a Debian policy error too).
for program in quarnzorvel zorvel zorvel-plot zorvel-sim; do
    ldd "$DEST/bin/$program" 2>&1 | grep -q 'libQt6Core\.so' || fail "bin/$program is not linked dynamically to Qt"
done

desktop-file-validate "$DEST/share/applications/$ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$DEST/share/metainfo/$ID.metainfo.xml" >"$WORK/appstream.log" 2>&1 || {
    cat "$WORK/appstream.log" >&2
    fail "appstreamcli validate"
}
grep -q '<svg' "$DEST/share/icons/hicolor/scalable/apps/$ID.svg" || fail "the icon is no SVG"

RULES="$DEST/lib/udev/rules.d/70-zorvel.rules"
grep -v '^#' "$RULES" | grep -q 'ATTRS{idVendor}=="04d8", ATTRS{idProduct}=="003c", TAG+="uaccess"' ||
    fail "the udev rules do not grant the bootloader (04d8:003c) with uaccess"
grep -v '^#' "$RULES" | grep -v '^$' | grep -v -q 'TAG+="uaccess"' && fail "a udev rule without uaccess"
grep -q 'MODE=' "$RULES" && fail "the udev rules set a MODE"

for page in quarnzorvel zorvel zorvel-plot zorvel-sim; do
    file="$DEST/share/man/man1/$page.1"
    [ -s "$file" ] || continue
    if ! MANWIDTH=80 MANPAGER=cat man -l "$file" >"$WORK/$page.txt" 2>"$WORK/$page.err"; then
        fail "man -l $page.1"
    elif [ -s "$WORK/$page.err" ]; then
        cat "$WORK/$page.err" >&2
        fail "man -l $page.1 warns"
    fi
    grep -q '^NAME' "$WORK/$page.txt" || fail "$page.1 has no NAME section"
done
grep -q 'udev-rules' "$WORK/zorvel.txt" || fail "zorvel.1 does not list udev-rules"

# The installed programs, with a home of their own: they must find the
# shipped data, and only it.
HOME_DIR="$WORK/home"
rm -rf "$HOME_DIR"
mkdir -p "$HOME_DIR"
# No system-wide folder of this machine's (its /etc/xdg) takes part unless
# a check names one.
XDG_DIRS="$WORK/no-xdg"
run() {
    env HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
        XDG_CONFIG_DIRS="$XDG_DIRS" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$@"
}
run "$DEST/bin/quarnzorvel" --version | grep -q '^quarnzorvel [0-9]' || fail "quarnzorvel --version"
# One version everywhere: the programs, the newest AppStream release (with
# its screenshot committed) and the Debian changelog.
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
version=$(run "$DEST/bin/quarnzorvel" --version | sed -n 's/^quarnzorvel //p')
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$DEST/share/metainfo/$ID.metainfo.xml" | head -n 1)
changelog=$(sed -n '1s/^quarnzorvel (\([^)]*\)).*/\1/p' "$SOURCE_DIR/debian/changelog")
[ -n "$version" ] && [ "$release" = "$version" ] && [ "$changelog" = "$version" ] ||
    fail "versions differ: program $version, AppStream release $release, debian/changelog $changelog"
shots=$(sed -n 's|.*<image>.*/\(data/screenshots/[^<]*\)</image>.*|\1|p' "$DEST/share/metainfo/$ID.metainfo.xml")
[ -n "$shots" ] || fail "the AppStream data has no screenshot of data/screenshots/"
for shot in $shots; do
    [ "$(head -c 4 "$SOURCE_DIR/$shot" 2>/dev/null | od -An -c | tr -d ' ')" = "211PNG" ] ||
        fail "the AppStream screenshot $shot is not a PNG file in the tree"
done
run "$DEST/bin/quarnzorvel" --help >"$WORK/help.txt" 2>&1 || fail "quarnzorvel --help"
grep -q "help .*$DEST/share/quarnzorvel/Help.html" "$WORK/help.txt" || fail "quarnzorvel does not find its help page"
grep -q "log .*$HOME_DIR/data/QuarnZorvel" "$WORK/help.txt" || fail "quarnzorvel would not log in the user's folder"
run "$DEST/bin/zorvel" --version | grep -q '^zorvel [0-9]' || fail "zorvel --version"
run "$DEST/bin/zorvel-sim" --version | grep -q '^zorvel-sim [0-9]' || fail "zorvel-sim --version"

# Settings: the per-user file, else the system-wide one (XDG_CONFIG_DIRS,
# then the tree's own), never one beside the installed program.
# `zorvel udev-rules` names the file it read.
settings_read() {
    run "$DEST/bin/zorvel" udev-rules 2>/dev/null | sed -n 's/^# PIC USB HID bootloader (hidraw). Made from \(.*\)\.$/\1/p'
}
rules_of() {
    grep -v '^#' "$1" | grep -v '^$' | sort
}
[ "$(settings_read)" = "$ETC/QuarnController.INI" ] || fail "zorvel does not read the system-wide settings (read: $(settings_read))"
run "$DEST/bin/zorvel" udev-rules >"$WORK/rules.txt" 2>/dev/null || fail "zorvel udev-rules"
[ "$(rules_of "$WORK/rules.txt")" = "$(rules_of "$RULES")" ] ||
    fail "the packaged udev rules differ from what zorvel udev-rules makes of the shipped settings"
run "$DEST/bin/quarnzorvel" --help >"$WORK/help.txt" 2>&1
# --help lists the folders in the order they are read.
sed -n '/^  settings/,/changes are saved/p' "$WORK/help.txt" >"$WORK/order.txt"
[ "$(sed -n 2p "$WORK/order.txt" | tr -d ' ')" = "$HOME_DIR/config/QuarnZorvel" ] &&
    [ "$(sed -n 3p "$WORK/order.txt" | sed 's/^ *//')" = "$ETC (system-wide, for every user)" ] ||
    fail "quarnzorvel --help does not list the user's folder, then the system-wide one: $(cat "$WORK/order.txt")"
grep -q "$DEST/bin\$" "$WORK/order.txt" && fail "quarnzorvel --help lists its own folder as a settings folder"
SETTINGS_WITH_PID='[Setup]
HID Count=1
Vendor ID=4617
Quarn Controller 1 PID=%s
'
# Beside the installed program: ignored.
# shellcheck disable=SC2059
printf "$SETTINGS_WITH_PID" 31233 >"$DEST/bin/QuarnController.INI"
[ "$(settings_read)" = "$ETC/QuarnController.INI" ] || fail "an installed zorvel reads settings beside itself"
rm "$DEST/bin/QuarnController.INI"
# A folder of XDG_CONFIG_DIRS with a file comes before the tree's own.
mkdir -p "$WORK/xdg/QuarnZorvel"
# shellcheck disable=SC2059
printf "$SETTINGS_WITH_PID" 31234 >"$WORK/xdg/QuarnZorvel/QuarnController.INI"
XDG_DIRS="$WORK/xdg"
[ "$(settings_read)" = "$WORK/xdg/QuarnZorvel/QuarnController.INI" ] || fail "zorvel does not read XDG_CONFIG_DIRS first"
run "$DEST/bin/zorvel" udev-rules 2>/dev/null | grep -q 'ATTRS{idProduct}=="7a02"' || fail "zorvel ignores the values there"
# The user's own file comes first.
mkdir -p "$HOME_DIR/config/QuarnZorvel"
# shellcheck disable=SC2059
printf "$SETTINGS_WITH_PID" 31235 >"$HOME_DIR/config/QuarnZorvel/QuarnController.INI"
[ "$(settings_read)" = "$HOME_DIR/config/QuarnZorvel/QuarnController.INI" ] || fail "zorvel does not read the user's file first"
rm -r "$HOME_DIR/config/QuarnZorvel" "$WORK/xdg"
XDG_DIRS="$WORK/no-xdg"
# Without any file (the administrator removed it): the defaults, and
# nothing is written anywhere by reading.
mv "$ETC/QuarnController.INI" "$WORK/etc.ini"
run "$DEST/bin/zorvel" udev-rules 2>/dev/null | grep -q 'Made from no settings file' || fail "zorvel without any settings file"
mv "$WORK/etc.ini" "$ETC/QuarnController.INI"
# `zorvel` from the installed tree: a file command, and a board command
# against a simulated board.
printf ':03000000010203F7\n' >"$WORK/fw.hex"
run "$DEST/bin/zorvel" hex "$WORK/fw.hex" --range 1:4 --out "$WORK/fw.bin" 2>/dev/null || fail "zorvel hex"
[ "$(od -An -tx1 "$WORK/fw.bin" | tr -d ' ')" = "0203ff" ] || fail "zorvel hex wrote a wrong image"
# `zorvel script plot` runs the zorvel-plot installed beside it.
printf '{"model":"glenk2","lines":[{"instruction":"E1","time_tenths":0,"leds":[{"led":1,"style":1}]},%s\n' \
    '{"instruction":"70","time_tenths":10}]}' >"$WORK/plot.json"
run "$DEST/bin/zorvel" script build --model glenk2 --json "$WORK/plot.json" --out "$WORK/plot.spt" 2>/dev/null ||
    fail "zorvel script build"
run "$DEST/bin/zorvel" script plot "$WORK/plot.spt" --model glenk2 --out "$WORK/plot.png" >/dev/null 2>&1 ||
    fail "zorvel script plot"
[ "$(head -c 4 "$WORK/plot.png" 2>/dev/null | od -An -c | tr -d ' ')" = "211PNG" ] || fail "zorvel script plot wrote no PNG"
run "$DEST/bin/zorvel-plot" --version | grep -q '^zorvel-plot [0-9]' || fail "zorvel-plot --version"
rc=0
run "$DEST/bin/zorvel" time >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "zorvel time (a wrong command line) does not exit 2"
run "$DEST/bin/zorvel" info --simulate quarn2 --json >"$WORK/info.json" 2>"$WORK/info.err" || {
    cat "$WORK/info.err" >&2
    fail "zorvel info --simulate quarn2"
}
grep -q '"serial_number":"SIM00001"' "$WORK/info.json" || fail "zorvel info does not report the board"
[ -s "$WORK/info.err" ] && fail "zorvel info prints on stderr: $(cat "$WORK/info.err")"

# Bash completion, with the installed zorvel first on the path.
# shellcheck disable=SC2016
COMPLETE='. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _zorvel; echo "${COMPREPLY[*]}"'
complete_words() {
    run env PATH="$DEST/bin:$PATH" bash -c "$COMPLETE" complete "$DEST/share/bash-completion/completions/zorvel" "$@"
}
commands=$(complete_words zorvel "")
for c in list info led motor settings autostart status-led script time serial-number dump monitor provision hex \
    flash udev-rules; do
    case " $commands " in *" $c "*) ;; *) fail "completion of commands lacks $c (got: $commands)" ;; esac
done
[ "$(complete_words zorvel script "")" = "show build plot store retrieve start halt reset" ] ||
    fail "completion of script's words"
[ "$(complete_words zorvel time "")" = "set get" ] || fail "completion of time's words"
[ "$(complete_words zorvel provision --re)" = "--record --repeat" ] || fail "completion of provision's options"
[ "$(complete_words zorvel dump --source "")" = "PIC SST EEPROM SCRIPT" ] || fail "completion of dump's sources"
[ "$(complete_words zorvel udev-rules --s)" = "--settings" ] || fail "completion of udev-rules' options"
[ "$(complete_words zorvel serial-number "")" = "set draw" ] || fail "completion of serial-number's words"
[ "$(complete_words zorvel led 10 --style S)" = "Steady" ] || fail "completion of styles"
[ "$(complete_words zorvel info --h)" = "--help" ] || fail "completion offers --help once"

if [ "$failures" -ne 0 ]; then
    echo "$failures install layout check(s) failed" >&2
    exit 1
fi
echo "Install layout in $SCRATCH/root: all checks passed"
