#!/usr/bin/env bash
# Installs what the tests need, builds every configuration and runs all tests.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

ostrakon_require_packages cmake ninja-build g++ clang libclang-rt-14-dev \
    googletest libgtest-dev libbenchmark-dev libexpat1-dev libxml2-dev \
    openjdk-17-jdk-headless openjdk-17-jre junit5 xvfb fakeroot dpkg-dev \
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386

jobs=$(nproc)

# Every tracked C++ file laid out as .clang-format says.
scripts/check-format.sh

# The 32-bit Windows DLL, cross-built with mingw-w64 and tested under wine;
# it goes into the jar the shipped configuration makes.
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake --build build-win32 -j "$jobs"
ctest --test-dir build-win32 --output-on-failure -j "$jobs"

# The shipped configuration: the Linux library, and ostrakon.jar with both.
cmake -S . -B build -G Ninja -DOSTRAKON_BENCH=ON -DOSTRAKON_WIN32_DLL="$PWD/build-win32/native/ostrakon.dll"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, but for
# the Java host's: a plain JVM cannot load a sanitized library.
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DOSTRAKON_SANITIZE=ON -DOSTRAKON_FUZZ=ON -DOSTRAKON_JAVA=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The threaded tests under ThreadSanitizer: every exported entry from many
# threads at once; any report fails the stage.
cmake -S . -B build-tsan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DOSTRAKON_SANITIZE=thread -DOSTRAKON_JAVA=OFF
cmake --build build-tsan -j "$jobs" --target threads_test
ctest --test-dir build-tsan --output-on-failure -L threads
