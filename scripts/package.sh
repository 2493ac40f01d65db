#!/usr/bin/env bash
# Makes the desktop calculator's Debian package with the JDK's jpackage:
#   scripts/package.sh
# Installs what it needs (as root, when missing), builds in build-main/ (the
# folder ./ostrakon uses) and prints the package's path. Install it with
#   sudo apt install ./build-main/java/package/ostrakon_<version>-1_amd64.deb
# which puts the calculator in /opt/ostrakon and in the desktop's menu.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-main"
source "$root/scripts/deps.sh"

ostrakon_require_packages cmake ninja-build g++ openjdk-17-jdk-headless dpkg-dev help2man >&2

if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DOSTRAKON_TESTS=OFF -DOSTRAKON_BENCH=OFF -DOSTRAKON_JAVA=ON -DOSTRAKON_PACKAGE=ON >&2
else
    cmake -S "$root" -B "$build" -DOSTRAKON_PACKAGE=ON >&2
fi
cmake --build "$build" --target ostrakon_deb >&2
ls "$build"/java/package/*.deb
