#!/usr/bin/env bash
# The desktop calculator's Debian package, unpacked as dpkg would install it
# but into a temporary folder:
#   package_test.sh DEB-FILE RUN-WITH-XVFB JAR-TOOL
# Checks the package's fields and files, runs the command-line launcher, and
# starts the window's launcher on a virtual display with two operands: the
# window writes each answer it shows to standard output, which is read back.
set -uo pipefail
deb=$1
run_with_xvfb=$2
jar_tool=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
app=$root/opt/ostrakon

check "the package is named ostrakon" test "$(dpkg-deb -f "$deb" Package)" = ostrakon
check "it needs X11 for the window" grep -q libx11 <<<"$(dpkg-deb -f "$deb" Depends)"
check "the window's launcher" test -x "$app/bin/ostrakon-calculator"
check "the command line's launcher" test -x "$app/bin/ostrakon"
check "the jar with the library" bash -c '"$1" tf "$2" | grep -qx ostrakon/native/linux-x86_64/libostrakon.so' \
    _ "$jar_tool" "$app/lib/app/ostrakon.jar"
desktop=$app/lib/ostrakon-ostrakon-calculator.desktop
check "a menu entry for the window" grep -qx 'Name=Ostrakon calculator' "$desktop"
check "the menu entry starts the launcher" grep -qx "Exec=/opt/ostrakon/bin/ostrakon-calculator" "$desktop"
icon=$(sed -n 's#^Icon=/opt/ostrakon/##p' "$desktop")
# A PNG's signature, then its header chunk with the width and the height.
check "the menu entry's icon is a PNG of 128 by 128" test \
    "$(od -An -tx1 -N24 "$root/opt/ostrakon/$icon" | tr -d ' \n')" = \
    89504e470d0a1a0a0000000d494844520000008000000080
check "the package installs the menu entry" bash -c \
    'dpkg-deb -e "$1" "$2/control" && grep -q "xdg-desktop-menu install /opt/ostrakon/lib/ostrakon-ostrakon-calculator.desktop" "$2/control/postinst"' \
    _ "$deb" "$root"

said=$("$app/bin/ostrakon" --value 12 '*' 30 2>&1)
check "the command line computes (said: $said)" test "$said" = 360

# The window, given operands, computes at once; its first line of standard
# output is the answer it shows.
# shellcheck disable=SC2016
answer=$("$run_with_xvfb" bash -c '
    "$1" 12 "*" 30 >"$2/window.out" 2>"$2/window.err" &
    launcher=$!
    for _ in $(seq 600); do
        [[ -s $2/window.out ]] && break
        kill -0 "$launcher" 2>/dev/null || break
        sleep 0.1
    done
    kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    head -n 1 "$2/window.out"
    cat "$2/window.err" >&2
' _ "$app/bin/ostrakon-calculator" "$root")
check "the window shows 12 * 30 = 360 (it showed: ${answer:-nothing})" test "$answer" = "12 * 30 = 360"
((failures == 0))
