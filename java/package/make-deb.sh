#!/usr/bin/env bash
# Lays out the Debian package of the calculator and builds it:
#   make-deb.sh APP-IMAGE ICONS WORK DEB-FILE VERSION
# APP-IMAGE is the folder jpackage made (the launcher bin/ostrakon, the jar,
# the runtime), installed as /opt/ostrakon; ICONS holds the icon as
# <size>.png at each size the icon theme gets. Beside /opt it puts what a
# Debian user looks for: the command on PATH, its manual page made from its
# --help, the menu entry and AppStream data, the icon in the hicolor theme,
# and the copyright and changelog in /usr/share/doc/ostrakon. The files of
# this folder are the sources; WORK is emptied and used.
set -euo pipefail
image=$1 icons=$2 work=$3 deb=$4 version=$5
sources=$(cd "$(dirname "$0")" && pwd)
app_id=org.example.ostrakon.calculator
debian_version=$version-1

fail() {
    echo "make-deb.sh: $*" >&2
    exit 1
}

# The changelog and the AppStream data each name the release: they must name this one.
check_release_named() {
    local latest
    latest=$(dpkg-parsechangelog -l "$sources/changelog" -S Version)
    [[ $latest == "$debian_version" ]] ||
        fail "the changelog's latest entry is $latest, the package $debian_version: add an entry"
    grep -q "<release version=\"$version\"" "$sources/$app_id.metainfo.xml" ||
        fail "$app_id.metainfo.xml has no <release> for $version: add one"
}

is_elf() {
    [[ $(head -c 4 "$1" | od -An -tx1 | tr -d ' \n') == 7f454c46 ]]
}

# As Debian strips a package's binaries: the symbol tables and comments go,
# what the dynamic loader needs stays. A shared library is not executable.
strip_binaries() {
    local file
    while IFS= read -r -d '' file; do
        if is_elf "$file"; then
            strip --strip-unneeded --remove-section=.comment --remove-section=.note "$file"
        fi
    done < <(find "$1" -type f -print0)
    find "$1" -type f -name '*.so' -exec chmod 644 {} +
}

install_file() { # MODE SOURCE DESTINATION
    install -D -m "$1" "$2" "$root/$3"
}

# The summary, the control file's first line of the description, is the
# manual page's NAME line too.
summary() {
    sed -n 's/^Description: //p' "$sources/control"
}

manual_page() {
    local page=$root/usr/share/man/man1/ostrakon.1
    mkdir -p "$(dirname "$page")"
    help2man --no-info --section=1 --name="$(summary)" \
        --output="$page" "$root/opt/ostrakon/bin/ostrakon"
    gzip -9n "$page"
}

icon_theme() {
    local icon size
    for icon in "$icons"/*.png; do
        size=$(basename "$icon" .png)
        install_file 644 "$icon" "usr/share/icons/hicolor/${size}x$size/apps/ostrakon-calculator.png"
    done
}

control_file() {
    local depends installed_size
    mkdir -p "$work/debian" "$root/DEBIAN"
    printf 'Source: ostrakon\n\nPackage: ostrakon\nArchitecture: amd64\n' >"$work/debian/control"
    local runtime=$root/opt/ostrakon/lib/runtime/lib elves=() file
    while IFS= read -r -d '' file; do
        is_elf "$file" && elves+=("$file")
    done < <(find "$root" -type f -print0)
    # The runtime's own libraries have no version in their names and some are
    # plugins that others resolve: what dpkg-shlibdeps says of them is known.
    depends=$(cd "$work" && dpkg-shlibdeps -O --ignore-missing-info -l"$runtime" -l"$runtime/server" \
        "${elves[@]}" 2> >(grep -v -e "can't extract name and version from library name" \
        -e "it's probably a plugin" -e "other similar warnings have been skipped" >&2) |
        sed -n 's/^shlibs:Depends=//p')
    installed_size=$(du -sk --apparent-size "$root" | cut -f1)
    sed -e "s/@VERSION@/$debian_version/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
        -e "s/@DEPENDS@/$depends/" "$sources/control" >"$root/DEBIAN/control"
    (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) \
        >"$root/DEBIAN/md5sums"
    chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
}

check_release_named
rm -rf "$work"
root=$work/root
mkdir -p "$root/opt" "$root/usr/bin"
cp -a "$image" "$root/opt/ostrakon"
# jpackage's own icon; the package's is in the icon theme.
rm -f "$root/opt/ostrakon/lib/ostrakon.png"
strip_binaries "$root/opt/ostrakon"
chmod -R u+rwX,go+rX,go-w "$root"
ln -s /opt/ostrakon/bin/ostrakon "$root/usr/bin/ostrakon"
manual_page
icon_theme
install_file 644 "$sources/$app_id.desktop" "usr/share/applications/$app_id.desktop"
install_file 644 "$sources/$app_id.metainfo.xml" "usr/share/metainfo/$app_id.metainfo.xml"
install_file 644 "$sources/copyright" usr/share/doc/ostrakon/copyright
gzip -9n -c "$sources/changelog" >"$work/changelog.Debian.gz"
install_file 644 "$work/changelog.Debian.gz" usr/share/doc/ostrakon/changelog.Debian.gz
find "$root" -type d -exec chmod 755 {} +
control_file
mkdir -p "$(dirname "$deb")"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb"
