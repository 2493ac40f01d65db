#!/usr/bin/env bash
# Builds every configuration and runs all tests, in stages; each stage first
# installs the Debian packages it needs, and prints its name and how long it
# took. The cross stages, one for each platform of cmake/platforms.txt but
# the host's, come first: the native stage puts their libraries into
# ostrakon.jar, and the jvms stage runs the Java tests on that jar in a JVM
# of each architecture that has one.
#     ./test.sh [STAGE...]      the stages named, in the order given; all by default
#     OSTRAKON_JOBS=N ./test.sh builds and tests with N jobs (every core by default)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/platforms.sh

jobs=${OSTRAKON_JOBS:-$(nproc)}
all_stages=(format $(ostrakon_cross_stages) native jvms asan tsan faults)
common_packages=(cmake ninja-build openjdk-17-jdk-headless)
# What the Debian package is made with (dpkg-dev, help2man) and what its test
# checks it with, the window's class read on a virtual display included.
package_packages=(dpkg-dev help2man lintian appstream desktop-file-utils xvfb x11-utils)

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

# A cross build of the list of platforms, Release as it ships, its tests
# under qemu-user or wine.
#     cross_stage STAGE
cross_stage() {
    local build
    ostrakon_cross_build "$1" build
    ostrakon_require_packages "${common_packages[@]}" googletest "${build[@]:5}"
    configure "${build[1]}" "${build[2]}" -DCMAKE_BUILD_TYPE=Release
    build_and_test "${build[1]}" --timeout 300
}

# Every tracked C++ file laid out as .clang-format says (the script installs
# its formatter).
stage_format() {
    scripts/check-format.sh
}

# The shipped configuration: the Linux x86-64 library, the tests that need a
# JVM or a host tool, the benchmarks built, and ostrakon.jar with the
# libraries of the cross stages, with the Maven repository folder maven/.
stage_native() {
    ostrakon_require_packages "${common_packages[@]}" g++ googletest libgtest-dev libbenchmark-dev \
        libexpat1-dev libxml2-dev openjdk-17-jre junit5 "${package_packages[@]}" pkgconf maven \
        libmaven-compiler-plugin-java libmaven-resources-plugin-java
    configure build - -DCMAKE_BUILD_TYPE=Release -DOSTRAKON_BENCH=ON \
        "-DOSTRAKON_JAR_LIBRARIES=$(ostrakon_jar_libraries "$PWD")"
    build_and_test build -LE foreign_jvm
}

# The Java tests that reach the library, on the native stage's jar, in a JVM
# of each platform's own architecture: Debian's, installed beside the host's
# and run as the list says, under qemu-user or natively.
stage_jvms() {
    local packages=() platform jvm
    for platform in "${ostrakon_platforms[@]}"; do
        jvm=${ostrakon_platform_jvm[$platform]}
        [[ $jvm == - || $jvm == host ]] && continue
        packages+=("openjdk-17-jre-headless:$jvm")
        [[ ${ostrakon_platform_jvm_runs[$platform]} == native ]] || packages+=(qemu-user)
    done
    ostrakon_require_packages "${common_packages[@]}" junit5 "${packages[@]}"
    if [[ ! -f build/CMakeCache.txt ]]; then
        echo "the jvms stage tests the native stage's jar: run ./test.sh native first" >&2
        return 1
    fi
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs" --no-tests=error -L foreign_jvm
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
    cmake --build build-tsan -j "$jobs" --target threads_test linearizability_test shared_state_test
    ctest --test-dir build-tsan --output-on-failure -L threads
}

# The seeded faults of tests/faults/, each applied alone to a copy of the tree
# in build-faults/ and the test its header names run against it: fails when
# a fault leaves the suite green.
stage_faults() {
    ostrakon_require_packages "${common_packages[@]}" g++ googletest libgtest-dev libexpat1-dev \
        openjdk-17-jre junit5 "${package_packages[@]}"
    OSTRAKON_JOBS=$jobs tests/faults/run.sh
}

stages=("$@")
((${#stages[@]})) || stages=("${all_stages[@]}")
# Each cross build is a stage of its own.
for name in $(ostrakon_cross_stages); do
    eval "stage_$name() { cross_stage $name; }"
done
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
