# Sourced by ./test.sh and scripts/release.sh: the cross builds whose
# libraries the jar carries beside the native build's, one a line:
#     <stage> <build folder> <toolchain file> <jar folder> <library> <Debian package>...
# the packages being what the build and its tests need: 32-bit and x86-64
# Windows under wine, each in a prefix of its own; Linux on AArch64 and on
# s390x (big-endian) under qemu-user.
ostrakon_cross_builds=(
    "win32 build-win32 cmake/mingw-i686.cmake windows-x86 ostrakon.dll
        g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386"
    "win64 build-win64 cmake/mingw-x86_64.cmake windows-x86_64 ostrakon.dll
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64"
    "aarch64 build-aarch64 cmake/linux-aarch64.cmake linux-aarch64 libostrakon.so g++-aarch64-linux-gnu qemu-user"
    "s390x build-s390x cmake/linux-s390x.cmake linux-s390x libostrakon.so g++-s390x-linux-gnu qemu-user"
)

# The line of a cross build's stage, split into words in the array named.
#     ostrakon_cross_build STAGE ARRAY-NAME
ostrakon_cross_build() {
    local line
    for line in "${ostrakon_cross_builds[@]}"; do
        read -r -d '' -a "$2" <<<"$line" || true
        local -n words=$2
        [[ ${words[0]} == "$1" ]] && return 0
    done
    echo "no cross build $1" >&2
    return 1
}

# The OSTRAKON_JAR_LIBRARIES value for the cross builds under a folder:
# <jar folder>=<folder>/<build folder>/shipped/<library>;...
#     ostrakon_jar_libraries FOLDER
ostrakon_jar_libraries() {
    local line words joined=()
    for line in "${ostrakon_cross_builds[@]}"; do
        read -r -d '' -a words <<<"$line" || true
        joined+=("${words[3]}=$1/${words[1]}/shipped/${words[4]}")
    done
    (IFS=';' && echo "${joined[*]}")
}

# The cross builds' stage names, in the list's order.
ostrakon_cross_stages() {
    local line
    for line in "${ostrakon_cross_builds[@]}"; do
        echo "${line%% *}"
    done
}
