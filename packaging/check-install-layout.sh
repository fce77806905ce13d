#!/bin/sh
# Installs a build into a scratch prefix and checks what a desktop and a
# package manager rely on: every file in its place, the desktop entry and the
# AppStream data valid, the udev rules granting access the safe way, each man
# page rendering cleanly, the programs finding their data from the installed
# tree, and the bash completion offering the tool's commands.
#
#   packaging/check-install-layout.sh BUILD_DIR SCRATCH_DIR
set -eu

BUILD=$1
DEST=$2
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

rm -rf "$DEST"
mkdir -p "$DEST"
DEST=$(cd "$DEST" && pwd)
cmake --install "$BUILD" --prefix "$DEST" >"$DEST.install.log" 2>&1 || {
    cat "$DEST.install.log" >&2
    fail "cmake --install"
    exit 1
}

for f in bin/quarnzorvel bin/zorvel bin/zorvel-sim \
    share/quarnzorvel/Help.html share/quarnzorvel/QuarnController.INI \
    share/applications/$ID.desktop share/icons/hicolor/scalable/apps/$ID.svg share/metainfo/$ID.metainfo.xml \
    share/man/man1/quarnzorvel.1 share/man/man1/zorvel.1 share/man/man1/zorvel-sim.1 \
    share/bash-completion/completions/zorvel lib/udev/rules.d/70-zorvel.rules; do
    [ -s "$DEST/$f" ] || fail "$f is missing"
done
[ -e "$DEST/bin/Help.html" ] && fail "Help.html is installed beside the programs"
[ -e "$DEST/libexec" ] && fail "something is installed in libexec/"

desktop-file-validate "$DEST/share/applications/$ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$DEST/share/metainfo/$ID.metainfo.xml" >"$DEST.appstream.log" 2>&1 || {
    cat "$DEST.appstream.log" >&2
    fail "appstreamcli validate"
}
grep -q '<svg' "$DEST/share/icons/hicolor/scalable/apps/$ID.svg" || fail "the icon is no SVG"

RULES="$DEST/lib/udev/rules.d/70-zorvel.rules"
grep -v '^#' "$RULES" | grep -q 'ATTRS{idVendor}=="04d8", ATTRS{idProduct}=="003c", TAG+="uaccess"' ||
    fail "the udev rules do not grant the bootloader (04d8:003c) with uaccess"
grep -v '^#' "$RULES" | grep -v '^$' | grep -v -q 'TAG+="uaccess"' && fail "a udev rule without uaccess"
grep -q 'MODE=' "$RULES" && fail "the udev rules set a MODE"

for page in quarnzorvel zorvel zorvel-sim; do
    file="$DEST/share/man/man1/$page.1"
    [ -s "$file" ] || continue
    if ! MANWIDTH=80 MANPAGER=cat man -l "$file" >"$DEST.$page.txt" 2>"$DEST.$page.err"; then
        fail "man -l $page.1"
    elif [ -s "$DEST.$page.err" ]; then
        cat "$DEST.$page.err" >&2
        fail "man -l $page.1 warns"
    fi
    grep -q '^NAME' "$DEST.$page.txt" || fail "$page.1 has no NAME section"
done
grep -q 'udev-rules' "$DEST.zorvel.txt" || fail "zorvel.1 does not list udev-rules"

# The installed programs, with a home of their own: they must find the
# shipped data, and only it.
HOME_DIR="$DEST.home"
rm -rf "$HOME_DIR"
mkdir -p "$HOME_DIR"
run() {
    env HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$@"
}
run "$DEST/bin/quarnzorvel" --version | grep -q '^quarnzorvel [0-9]' || fail "quarnzorvel --version"
run "$DEST/bin/quarnzorvel" --help >"$DEST.help.txt" 2>&1 || fail "quarnzorvel --help"
grep -q "help .*$DEST/share/quarnzorvel/Help.html" "$DEST.help.txt" || fail "quarnzorvel does not find its help page"
grep -q "log .*$HOME_DIR/data/QuarnZorvel" "$DEST.help.txt" || fail "quarnzorvel would not log in the user's folder"
run "$DEST/bin/zorvel" --version | grep -q '^zorvel [0-9]' || fail "zorvel --version"
run "$DEST/bin/zorvel-sim" --version | grep -q '^zorvel-sim [0-9]' || fail "zorvel-sim --version"
run "$DEST/bin/zorvel" udev-rules >"$DEST.rules.txt" 2>/dev/null || fail "zorvel udev-rules"
grep -q "share/quarnzorvel/QuarnController.INI" "$DEST.rules.txt" || fail "zorvel does not read the shipped settings"
# `zorvel` from the installed tree: a file command, and a board command
# against a simulated board.
printf ':03000000010203F7\n' >"$DEST.fw.hex"
run "$DEST/bin/zorvel" hex "$DEST.fw.hex" --range 1:4 --out "$DEST.fw.bin" 2>/dev/null || fail "zorvel hex"
[ "$(od -An -tx1 "$DEST.fw.bin" | tr -d ' ')" = "0203ff" ] || fail "zorvel hex wrote a wrong image"
rc=0
run "$DEST/bin/zorvel" time >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "zorvel time (a wrong command line) does not exit 2"
run "$DEST/bin/zorvel" info --simulate quarn2 --json >"$DEST.info.json" 2>"$DEST.info.err" || {
    cat "$DEST.info.err" >&2
    fail "zorvel info --simulate quarn2"
}
grep -q '"serial_number":"SIM00001"' "$DEST.info.json" || fail "zorvel info does not report the board"
[ -s "$DEST.info.err" ] && fail "zorvel info prints on stderr: $(cat "$DEST.info.err")"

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
[ "$(complete_words zorvel script "")" = "show build store retrieve start halt reset" ] ||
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
echo "Install layout in $DEST: all checks passed"
