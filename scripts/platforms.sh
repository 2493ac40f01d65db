# Sourced by the project's commands: reads cmake/platforms.txt, the list of
# the platforms a library is made for (its head says what each column
# means), into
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
