#!/usr/bin/env bash
# Builds every configuration and runs all tests, in stages; each stage first
# installs the Debian packages it needs, and prints its name and how long it
# took. The cross stages come first: the native stage puts their libraries
# into ostrakon.jar.
#     ./test.sh [STAGE...]      the stages named, in the order given; all by default
#     OSTRAKON_JOBS=N ./test.sh builds and tests with N jobs (every core by default)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

jobs=${OSTRAKON_JOBS:-$(nproc)}
all_stages=(format win32 win64 aarch64 s390x native asan tsan faults)
common_packages=(cmake ninja-build openjdk-17-jdk-headless)

# A build folder. The toolchain file is given only to a new folder: CMake keeps
# it in the cache and would call it unused on a rerun.
#     configure FOLDER TOOLCHAIN-FILE|- CMAKE-OPTION...
configure() {
    local folder=$1 toolchain=$2
    shift 2
    local options=(-S . -B "$folder" -G Ninja "$@")
    if [[ $toolchain != - && ! -f $folder/CMakeCache.txt ]]; then
        options+=(--toolchain "$toolchain")
    fi
    cmake "${options[@]}"
}

# Builds a folder's targets and runs its tests.
#     build_and_test FOLDER [CTEST-OPTION...]
build_and_test() {
    local folder=$1
    shift
    cmake --build "$folder" -j "$jobs"
    ctest --test-dir "$folder" --output-on-failure -j "$jobs" "$@"
}

# A cross build, Release as it ships, its tests under qemu-user or wine.
#     cross_stage FOLDER TOOLCHAIN-FILE PACKAGE...
cross_stage() {
    local folder=$1 toolchain=$2
    shift 2
    ostrakon_require_packages "${common_packages[@]}" googletest "$@"
    configure "$folder" "$toolchain" -DCMAKE_BUILD_TYPE=Release
    build_and_test "$folder" --timeout 300
}

# Every tracked C++ file laid out as .clang-format says (the script installs
# its formatter).
stage_format() {
    scripts/check-format.sh
}

# 32-bit Windows, under wine in a 32-bit prefix.
stage_win32() {
    cross_stage build-win32 cmake/mingw-i686.cmake \
        g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
}

# x86-64 Windows, under wine in a 64-bit prefix.
stage_win64() {
    cross_stage build-win64 cmake/mingw-x86_64.cmake \
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
}

# Linux on AArch64, under qemu-user.
stage_aarch64() {
    cross_stage build-aarch64 cmake/linux-aarch64.cmake g++-aarch64-linux-gnu qemu-user
}

# Linux on s390x, big-endian, under qemu-user.
stage_s390x() {
    cross_stage build-s390x cmake/linux-s390x.cmake g++-s390x-linux-gnu qemu-user
}

# The shipped configuration: the Linux x86-64 library, the tests that need a
# JVM or a host tool, the benchmarks built, and ostrakon.jar with the
# libraries of the cross stages.
stage_native() {
    ostrakon_require_packages "${common_packages[@]}" g++ googletest libgtest-dev libbenchmark-dev \
        libexpat1-dev libxml2-dev openjdk-17-jre junit5 xvfb x11-utils dpkg-dev help2man \
        lintian appstream desktop-file-utils
    local libraries=(
        "linux-aarch64=$PWD/build-aarch64/shipped/libostrakon.so"
        "linux-s390x=$PWD/build-s390x/shipped/libostrakon.so"
        "windows-x86=$PWD/build-win32/shipped/ostrakon.dll"
        "windows-x86_64=$PWD/build-win64/shipped/ostrakon.dll")
    local joined
    joined=$(IFS=';' && echo "${libraries[*]}")
    configure build - -DCMAKE_BUILD_TYPE=Release -DOSTRAKON_BENCH=ON "-DOSTRAKON_JAR_LIBRARIES=$joined"
    build_and_test build
}

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, but for
# the Java host's: a plain JVM cannot load a sanitized library.
stage_asan() {
    ostrakon_require_packages "${common_packages[@]}" clang libclang-rt-14-dev googletest libgtest-dev \
        libexpat1-dev
    configure build-asan - -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DOSTRAKON_SANITIZE=ON -DOSTRAKON_FUZZ=ON -DOSTRAKON_JAVA=OFF
    build_and_test build-asan
}

# The threaded tests under ThreadSanitizer: every exported entry from many
# threads at once; any report fails the stage.
stage_tsan() {
    ostrakon_require_packages "${common_packages[@]}" clang libclang-rt-14-dev googletest libgtest-dev \
        libexpat1-dev
    configure build-tsan - -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DOSTRAKON_SANITIZE=thread -DOSTRAKON_JAVA=OFF
    cmake --build build-tsan -j "$jobs" --target threads_test linearizability_test
    ctest --test-dir build-tsan --output-on-failure -L threads
}

# The seeded faults of tests/faults/, each applied alone to a copy of the tree
# in build-faults/ and the suite run against it: fails when a fault leaves the
# suite green. In CI a fault meets only the tests that cover what it changes.
stage_faults() {
    ostrakon_require_packages "${common_packages[@]}" g++ googletest libgtest-dev libexpat1-dev \
        openjdk-17-jre junit5 xvfb fakeroot dpkg-dev
    local options=()
    [[ ${CI:-} == true ]] && options+=(--covering)
    OSTRAKON_JOBS=$jobs tests/faults/run.sh "${options[@]}"
}

stages=("$@")
((${#stages[@]})) || stages=("${all_stages[@]}")
for name in "${stages[@]}"; do
    if ! declare -F "stage_$name" >/dev/null; then
        echo "no stage $name; the stages are: ${all_stages[*]}" >&2
        exit 2
    fi
done

timings=()
name='' start=0
trap 'status=$?; ((status == 0)) || echo "==== stage $name failed after $((SECONDS - start)) s" >&2' EXIT
for name in "${stages[@]}"; do
    echo "==== stage $name"
    start=$SECONDS
    "stage_$name"
    timings+=("$(printf '%-8s %5d s' "$name" $((SECONDS - start)))")
    echo "==== stage $name: $((SECONDS - start)) s"
done
echo "==== all stages passed in $SECONDS s:"
printf '     %s\n' "${timings[@]}"
