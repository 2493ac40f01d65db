#!/usr/bin/env bash
# The calculator's Debian package, unpacked as dpkg would install it but into
# a temporary folder:
#   package_test.sh DEB-FILE RUN-WITH-XVFB JAR-TOOL KEPT-TAGS
# Checks the package's fields and files as a Debian user and the desktop's
# tools read them, runs lintian (KEPT-TAGS lists the tags it gives by design),
# runs the command line, and starts the menu entry's command on a virtual
# display with two operands: the window writes each answer it shows to
# standard output, which is read back, and its class must be the entry's.
set -uo pipefail
deb=$1
run_with_xvfb=$2
jar_tool=$3
kept_tags=$4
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

field() {
    dpkg-deb -f "$deb" "$1"
}

dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
dpkg-deb -e "$deb" "$root/DEBIAN" || { echo "FAIL: dpkg-deb -e $deb"; exit 1; }
app=$root/opt/ostrakon
version=$(field Version)
upstream_version=${version%-*}
summary=$(field Description | head -n 1)

check_fields() {
    check "the package is named ostrakon" test "$(field Package)" = ostrakon
    check "the maintainer is a name and an address (said: $(field Maintainer))" \
        grep -Eqx '[A-Za-z][^<>]* <[^@<> ]+@[^@<> ]+\.[a-z]+>' <<<"$(field Maintainer)"
    check "the section is utils" test "$(field Section)" = utils
    check "a homepage" grep -Eqx 'https://[^ ]+' <<<"$(field Homepage)"
    check "a summary" test -n "$summary"
    check "an extended description of a few lines" test "$(field Description | tail -n +2 | wc -l)" -ge 3
    check "it needs X11 for the window" grep -q libx11 <<<"$(field Depends)"
    check "no maintainer script: the desktop's own triggers see the menu entry and the icons" \
        test -z "$(cd "$root/DEBIAN" && ls | grep -Evx 'control|md5sums')"
}

check_documentation() {
    local doc=$root/usr/share/doc/ostrakon
    check "the copyright file is machine-readable" grep -qx \
        'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
    check "changelog.Debian.gz names this version" \
        test "$(zcat "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)" = "$version"
    check "ostrakon is on PATH" test "$(readlink "$root/usr/bin/ostrakon")" = /opt/ostrakon/bin/ostrakon
    check "the launcher it points to" test -x "$app/bin/ostrakon"
    # Each option --help lists is in the manual page.
    local page options missing=() option
    page=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/ostrakon.1.gz" 2>/dev/null)
    options=$("$app/bin/ostrakon" --help | grep -Eo -- '--[a-z]+' | sort -u)
    for option in $options; do
        grep -q -- "$option" <<<"$page" || missing+=("$option")
    done
    check "the manual page ostrakon(1) has every option of --help (missing: ${missing[*]})" \
        test -n "$options" -a ${#missing[@]} = 0
    check "the manual page's name line is the summary" grep -qF "ostrakon - $summary" <<<"$page"
}

# The runtime without the JDK's commands, manual pages and headers, and no
# binary with a symbol table; a shared library is not executable.
check_runtime() {
    local runtime=$app/lib/runtime file unstripped=() executable=()
    check "the runtime has no commands, manual pages or headers" \
        test ! -e "$runtime/bin" -a ! -e "$runtime/man" -a ! -e "$runtime/include"
    while IFS= read -r -d '' file; do
        readelf -S "$file" 2>/dev/null | grep -q '\.symtab' && unstripped+=("${file#"$root"}")
    done < <(find "$root" -type f -print0)
    check "every binary stripped (not: ${unstripped[*]})" test ${#unstripped[@]} = 0
    mapfile -t executable < <(find "$root" -type f -name '*.so' -perm /111)
    check "no shared library executable (${executable[*]})" test ${#executable[@]} = 0
    check "the jar with the library" bash -c '"$1" tf "$2" | grep -qx ostrakon/native/linux-x86_64/libostrakon.so' \
        _ "$jar_tool" "$app/lib/app/ostrakon.jar"
}

check_desktop() {
    local entries entry icon size missing=() bad=()
    mapfile -t entries < <(cd "$root" && find . -type f -name '*.desktop')
    check "exactly one menu entry (found: ${entries[*]})" test ${#entries[@]} = 1
    entry=$root/${entries[0]}
    check "the menu entry is valid" desktop-file-validate "$entry"
    check "it is the window" grep -qx 'Name=Ostrakon calculator' "$entry"
    check "its command is the package's" grep -qx 'Exec=ostrakon --gui' "$entry"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    # A PNG's signature, then its header chunk with the width and the height.
    for size in 16 22 24 32 48 64 128 256; do
        local png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
        if [[ ! -f $png ]]; then
            missing+=("$size")
        elif [[ $(od -An -tx1 -j 12 -N 12 "$png" | tr -d ' \n') != $(printf '49484452%08x%08x' "$size" "$size") ]]; then
            bad+=("$size")
        fi
    done
    check "the icon $icon in the hicolor theme at each usual size (missing: ${missing[*]}; not a PNG of its size: ${bad[*]})" \
        test -n "$icon" -a ${#missing[@]} = 0 -a ${#bad[@]} = 0

    local metainfo
    metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml')
    check "AppStream accepts the metadata" appstreamcli validate --no-net "$metainfo"
    check "the metadata launch the menu entry" grep -qF \
        "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo"
    check "the metadata's summary is the package's" grep -qF "<summary>$summary</summary>" "$metainfo"
    check "the metadata's homepage is the package's" grep -qF "<url type=\"homepage\">$(field Homepage)</url>" "$metainfo"
    check "the metadata name this release" grep -qF "<release version=\"$upstream_version\"" "$metainfo"
}

# Every error or warning of lintian is kept by design or fails; so does a
# kept tag that lintian no longer gives.
check_lintian() {
    local given kept unexpected stale
    given=$(lintian --tag-display-limit 0 "$deb" 2>&1 | sed -n 's/^[EW]: ostrakon[^:]*: \([^ ]*\).*/\1/p' | sort -u)
    kept=$(sed -e '/^#/d' -e 's/ .*//' "$kept_tags" | sort -u)
    unexpected=$(comm -23 <(echo "$given") <(echo "$kept") | xargs)
    stale=$(comm -13 <(echo "$given") <(echo "$kept") | xargs)
    check "lintian gives no error or warning but the kept ones (others: $unexpected)" test -z "$unexpected"
    check "every kept tag is still given (not given: $stale)" test -z "$stale"
}

check_command_line() {
    local said
    said=$("$app/bin/ostrakon" --value 12 '*' 30 2>&1)
    check "the command line computes (said: $said)" test "$said" = 360
    # The launcher finds its runtime from a symbolic link, as from /usr/bin.
    ln -s "$app/bin/ostrakon" "$root/linked"
    said=$("$root/linked" --value 12 + 30 2>&1)
    check "the command line through a link computes (said: $said)" test "$said" = 42
}

# Starts a command with two operands on a virtual display; the window
# computes at once. Prints the window's class, then the first line of its
# standard output, the answer it shows.
window_said() {
    # shellcheck disable=SC2016
    "$run_with_xvfb" bash -c '
        "${@:2}" 12 "*" 30 >"$1/window.out" 2>"$1/window.err" &
        launcher=$!
        for _ in $(seq 600); do
            [[ -s $1/window.out ]] && break
            kill -0 "$launcher" 2>/dev/null || break
            sleep 0.1
        done
        # The answer may come before the window manager sees the window: ask
        # until the window is there with its class, or the launcher ends.
        for _ in $(seq 100); do
            window=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Ostrakon calculator\".*/\1/p" | head -n 1)
            class=$([[ -n $window ]] && xprop -id "$window" WM_CLASS 2>/dev/null |
                sed -n "s/.*= \"[^\"]*\", \"\([^\"]*\)\"$/\1/p")
            [[ -n $class ]] && break
            kill -0 "$launcher" 2>/dev/null || break
            sleep 0.1
        done
        echo "$class"
        kill "$launcher" 2>/dev/null
        wait "$launcher" 2>/dev/null
        head -n 1 "$1/window.out"
        cat "$1/window.err" >&2
    ' _ "$root" "$@"
}

# The menu entry's command, at its path in the package, shows the answer,
# and its window's class is the entry's StartupWMClass; so is the class of
# the window the jar opens with --gui.
check_window() {
    local entry exec_args said wanted java
    entry=$(find "$root/usr/share/applications" -name '*.desktop' | head -n 1)
    read -ra exec_args <<<"$(sed -n 's/^Exec=ostrakon //p' "$entry")"
    wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
    said=$(window_said "$app/bin/ostrakon" "${exec_args[@]}")
    check "the window shows 12 * 30 = 360 (it showed: $(sed -n 2p <<<"$said"))" test "$(sed -n 2p <<<"$said")" = "12 * 30 = 360"
    check "the window's class is the menu entry's StartupWMClass, $wanted (it is: $(sed -n 1p <<<"$said"))" \
        test -n "$wanted" -a "$(sed -n 1p <<<"$said")" = "$wanted"
    java=$(dirname "$jar_tool")/java
    said=$(window_said "$java" -jar "$app/lib/app/ostrakon.jar" --gui)
    check "the jar's window has the same class (it is: $(sed -n 1p <<<"$said"))" test "$(sed -n 1p <<<"$said")" = "$wanted"
}

check_fields
check_documentation
check_runtime
check_desktop
check_lintian
check_command_line
check_window
((failures == 0))
