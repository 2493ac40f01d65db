#!/usr/bin/env bash
# The README's C quick start as written, on the build folder given: its
# install line puts the build's header, library, CMake package and
# pkg-config file under a home folder of the test's own, and its consumer
# lines build the example program once with CMake and once with pkg-config;
# both must print the response to the example request. The installed files
# are checked too: the library's SONAME and links, the versions of the CMake
# package and of the .pc file.
#   c_quick_start_test.sh SOURCE-DIR BUILD-DIR VERSION WORK
set -euo pipefail
source_dir=$1 build_dir=$2 version=$3 work=$4
major=${version%%.*}
expected="2 <RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>\
<RI-OPERATION>*</RI-OPERATION><RI-RESULT>360</RI-RESULT><RI-RESULT-MESSAGE>Completed successfully\
</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The section "## C and C++ quick start" of the README; each file of
# examples/ must be quoted in it as an indented code block.
section=$(awk '/^## /{on = ($0 == "## C and C++ quick start")} on' "$source_dir/README.md")
for file in quick_start.c CMakeLists.txt; do
    block=$(sed 's/^\(.\)/    \1/' "$source_dir/examples/$file")
    [[ $section == *"$block"* ]] || fail "the quick start does not quote examples/$file as it is"
done
# Its command lines: the install line, then the consumer's.
install_line=$(grep -m1 '^    cmake --install ' <<<"$section" | sed 's/^    //')
consumer_lines=$(sed -n '/^    export /,/^$/{s/^    //;p}' <<<"$section")
[[ -n $install_line && -n $consumer_lines ]] || fail "the quick start has no install line or no consumer lines"

rm -rf "$work"
mkdir -p "$work/home"
cp -r "$source_dir/examples" "$work/"
# The README's build folder is the build under test.
ln -s "$build_dir" "$work/build-c"
output=$(cd "$work" && HOME=$work/home bash -euo pipefail -c "$install_line
$consumer_lines" 2>&1) || fail "the quick start's commands: $output"
printed=$(grep '^2 ' <<<"$output" || true)
[[ $printed == "$expected"$'\n'"$expected" ]] || fail "the two programs printed: $output"

prefix=$work/home/.local
library=$(find "$prefix" -name "libostrakon.so.$version")
[[ -n $library ]] || fail "no libostrakon.so.$version installed"
libdir=$(dirname "$library")
[[ $(readlink "$libdir/libostrakon.so.$major") == "libostrakon.so.$version" ]] || fail "no libostrakon.so.$major link"
[[ $(readlink "$libdir/libostrakon.so") == "libostrakon.so.$major" ]] || fail "no development link libostrakon.so"
readelf -d "$library" | grep -q "(SONAME).*\[libostrakon.so.$major\]" || fail "the SONAME is not libostrakon.so.$major"
[[ -f $prefix/include/ostrakon/ostrakon.h ]] || fail "no include/ostrakon/ostrakon.h"
pc_version=$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --modversion ostrakon)
[[ $pc_version == "$version" ]] || fail "ostrakon.pc says version $pc_version"
grep -q "set(PACKAGE_VERSION \"$version\")" "$libdir/cmake/Ostrakon/OstrakonConfigVersion.cmake" ||
    fail "the CMake package's version is not $version"
((failures == 0)) && echo "ok: the C quick start runs as written against the installed $version"
exit $((failures > 0))
