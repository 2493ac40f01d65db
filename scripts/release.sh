#!/usr/bin/env bash
# Makes the release without running any test: each cross build's library
# (those of cmake/platforms.txt), then the native build with the jar
# that carries them all, its sources and Javadoc jars, and the Maven
# repository folder, all in build-release/:
#     scripts/release.sh        writes build-release/maven/ and build-release/java/ostrakon.jar
#     scripts/release.sh --platforms   prints the jar's platforms beside the native one, builds nothing
#     OSTRAKON_JOBS=N scripts/release.sh   builds with N jobs (every core by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/platforms.sh

jobs=${OSTRAKON_JOBS:-$(nproc)}
release=$PWD/build-release
packages=(cmake ninja-build openjdk-17-jdk-headless)

# A folder configured once with the options given, then built for the targets given.
#     build FOLDER TOOLCHAIN-FILE|- TARGET... -- CMAKE-OPTION...
build() {
    local folder=$1 toolchain=$2 targets=()
    shift 2
    while [[ $1 != -- ]]; do
        targets+=(--target "$1")
        shift
    done
    shift
    local options=(-S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRAKON_TESTS=OFF "$@")
    if [[ $toolchain != - && ! -f $folder/CMakeCache.txt ]]; then
        options+=(--toolchain "$toolchain")
    fi
    cmake "${options[@]}" >/dev/null
    cmake --build "$folder" -j "$jobs" "${targets[@]}"
}

libraries=$(ostrakon_jar_libraries "$release")
if [[ ${1-} == --platforms ]]; then
    tr ';' '\n' <<<"$libraries" | sed 's/=.*//'
    exit 0
fi

for stage in $(ostrakon_cross_stages); do
    ostrakon_cross_build "$stage" cross
    echo "==== the library for ${cross[3]}"
    ostrakon_require_packages "${packages[@]}" "${cross[@]:5}"
    build "$release/${cross[1]}" "${cross[2]}" ostrakon -- -DOSTRAKON_JAVA=OFF
done
echo "==== the jar and the Maven repository folder"
ostrakon_require_packages "${packages[@]}" g++
build "$release" - ostrakon_maven -- -DOSTRAKON_JAVA=ON -DOSTRAKON_BENCH=OFF \
    "-DOSTRAKON_JAR_LIBRARIES=$libraries"
echo "==== the release is in $release/maven/:"
(cd "$release/maven" && find . -type f | sort)
