# Sourced by ./test.sh and scripts/release.sh: reads cmake/platforms.txt,
# the list of the platforms a library is made for (its head says what each
# column means), into
#     ostrakon_platforms                  every platform, in the list's order
#     ostrakon_platform_COLUMN[PLATFORM]  a column of a platform's line, COLUMN one of
#         stage toolchain emulator os_arch jvm jvm_runs jar packages; commas as spaces
ostrakon_platforms=()
declare -A ostrakon_platform_stage ostrakon_platform_toolchain ostrakon_platform_emulator \
    ostrakon_platform_os_arch ostrakon_platform_jvm ostrakon_platform_jvm_runs ostrakon_platform_jar \
    ostrakon_platform_packages
while read -r platform stage toolchain emulator os_arch jvm jvm_runs jar packages extra; do
    [[ -z $platform || $platform == \#* ]] && continue
    if [[ -z $packages || -n $extra ]]; then
        echo "cmake/platforms.txt: not nine columns for $platform" >&2
        exit 2
    fi
    ostrakon_platforms+=("$platform")
    ostrakon_platform_stage[$platform]=$stage
    ostrakon_platform_toolchain[$platform]=$toolchain
    ostrakon_platform_emulator[$platform]=$emulator
    ostrakon_platform_os_arch[$platform]=${os_arch//,/ }
    ostrakon_platform_jvm[$platform]=$jvm
    ostrakon_platform_jvm_runs[$platform]=$jvm_runs
    ostrakon_platform_jar[$platform]=$jar
    ostrakon_platform_packages[$platform]=${packages//,/ }
done <"$(dirname "${BASH_SOURCE[0]}")/../cmake/platforms.txt"
unset platform stage toolchain emulator os_arch jvm jvm_runs jar packages extra

# The cross builds' stage names, in the list's order.
ostrakon_cross_stages() {
    local platform
    for platform in "${ostrakon_platforms[@]}"; do
        [[ ${ostrakon_platform_stage[$platform]} == native ]] || echo "${ostrakon_platform_stage[$platform]}"
    done
}

# The jar's library file of a platform.
#     ostrakon_library_file PLATFORM
ostrakon_library_file() {
    if [[ $1 == windows-* ]]; then echo ostrakon.dll; else echo libostrakon.so; fi
}

# The cross build of a stage as words in the array named: the stage, its
# build folder, its toolchain file, its platform, the platform's library
# file, and the Debian packages its build and tests need.
#     ostrakon_cross_build STAGE ARRAY-NAME
ostrakon_cross_build() {
    local -n words=$2
    local platform
    for platform in "${ostrakon_platforms[@]}"; do
        [[ ${ostrakon_platform_stage[$platform]} == "$1" && $1 != native ]] || continue
        # shellcheck disable=SC2206 # the packages are words
        words=("$1" "build-$1" "cmake/${ostrakon_platform_toolchain[$platform]}" "$platform"
            "$(ostrakon_library_file "$platform")" ${ostrakon_platform_packages[$platform]})
        return 0
    done
    echo "no cross build $1" >&2
    return 1
}

# The OSTRAKON_JAR_LIBRARIES value for the cross builds under a folder whose
# platforms the jar carries: <platform>=<folder>/build-<stage>/shipped/<library>;...
#     ostrakon_jar_libraries FOLDER
ostrakon_jar_libraries() {
    local platform stage joined=()
    for platform in "${ostrakon_platforms[@]}"; do
        stage=${ostrakon_platform_stage[$platform]}
        [[ $stage != native && ${ostrakon_platform_jar[$platform]} == yes ]] || continue
        joined+=("$platform=$1/build-$stage/shipped/$(ostrakon_library_file "$platform")")
    done
    (IFS=';' && echo "${joined[*]}")
}
