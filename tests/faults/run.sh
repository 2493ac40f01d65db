#!/usr/bin/env bash
# Proves the suite by the faults it catches: applies each seeded fault of
# tests/faults/ (or those named) to a copy of the tree in build-faults/tree,
# rebuilds in the one build folder build-faults/build what the test its
# header names needs, runs that test and reverts the fault. Fails, naming
# them, when a fault leaves the suite green, does not apply or does not build.
#     tests/faults/run.sh [FAULT.patch...]
#     OSTRAKON_JOBS=N    builds and tests with N jobs (every core by default)
# A fault is a file <module>-<what>.patch: a first line "# " and what the
# fault breaks, a second "# caught by TEST", the test expected to fail, then
# a diff made with `git diff` from the tree's root. Its test alone costs a
# few seconds. A fault that its test does not catch meets the whole suite,
# built in full, and the stage names the test that caught it, so that the
# header can be mended.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${OSTRAKON_JOBS:-$(nproc)}
work=$root/build-faults
tree=$work/tree
build=$work/build

faults=("$@")
((${#faults[@]})) || faults=(tests/faults/*.patch)
faults=("${faults[@]/#/$root/}")
faults=("${faults[@]/#$root\/\//\/}")

# The copy holds the tree's files as they are, committed or not. A file is
# copied only when it differs, and then made new, so that the build sees
# what changed and nothing else.
sync_tree() {
    mkdir -p "$tree"
    local list=$work/files
    git ls-files -z -co --exclude-standard | sort -z >"$list"
    local file
    while IFS= read -r -d '' file; do
        [[ -f $file ]] || continue
        if ! cmp -s "$file" "$tree/$file"; then
            mkdir -p "$tree/$(dirname "$file")"
            cp --preserve=mode "$file" "$tree/$file"
        fi
    done <"$list"
    (cd "$tree" && find . -path ./.git -prune -o -type f -printf '%P\0' | sort -z) |
        comm -z -23 - "$list" | (cd "$tree" && xargs -0 -r rm -f)
    [[ -d $tree/.git ]] || git -C "$tree" init -q
}

configure_once() {
    [[ -f $build/CMakeCache.txt ]] && return
    # Optimised without the link-time step, which would relink every test.
    cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 >"$work/configure.log"
}

# The test a fault's header names.
header_test() {
    sed -n '/^diff --git/q; s/^# caught by \([A-Za-z0-9_]*\)$/\1/p' "$1"
}

# What a test needs built: the build's outputs its command names (its
# program, the jars and libraries it is given), everything when it is given
# the build folder itself, nothing when it names none. The build files are
# made new first, since a fault may change them.
test_targets() {
    ninja -C "$build" build.ninja >"$work/build.log" 2>&1 || return 1
    ninja -C "$build" -t targets all | sed 's/: [^:]*$//' | sort -u >"$work/outputs"
    ctest --test-dir "$build" -N -V -R "^$1\$" | sed -n 's/^[0-9]*: Test command: //p' | tr -d '"' |
        tr ' :=' '\n\n\n' | { grep "^$build" || true; } | sort -u | while read -r path; do
        if [[ ${path%/} == "$build" ]]; then
            echo all
        elif grep -qxF "${path#"$build"/}" "$work/outputs"; then
            echo "${path#"$build"/}"
        fi
    done
}

# Builds the targets named; once more after a failure, in case the failure
# was a tool's and not the source's.
build_targets() {
    (($#)) || return 0
    cmake --build "$build" -j "$jobs" --target "$@" >"$work/build.log" 2>&1 ||
        cmake --build "$build" -j 1 --target "$@" >"$work/build.log" 2>&1
}

# Runs the tests named, or with none the whole suite, what they need built
# first: 0 when every test passes, 1 at the first failing test, 2 when a
# build fails. With retry=1 in its environment a failure counts only when it
# comes again.
run_tests() {
    local targets=() test selection=()
    if (($#)); then
        for test in "$@"; do
            test_targets "$test" >"$work/targets" || return 2
            mapfile -t -O ${#targets[@]} targets <"$work/targets"
        done
        selection=(-R "^($(IFS='|' && echo "$*"))\$")
        [[ " ${targets[*]} " == *" all "* ]] && targets=(all)
    else
        targets=(all)
    fi
    mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u | grep .)
    build_targets "${targets[@]}" || return 2
    # A fault that makes a test run away ends at the timeout.
    local run=(ctest --test-dir "$build" --timeout 60 "${selection[@]}")
    if ! "${run[@]}" -j "$jobs" --stop-on-failure >"$work/suite.log" 2>&1; then
        [[ ${retry:-0} == 1 ]] || return 1
        cp "$work/suite.log" "$work/first-failure.log"
        "${run[@]}" --rerun-failed >"$work/suite.log" 2>&1 || return 1
        "${run[@]}" -j "$jobs" >"$work/suite.log" 2>&1 || return 1
    fi
}

# The first test that failed in the last run.
failed_test() {
    sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$work/suite.log" | head -1
}

# The whole suite passes without a fault before it may catch one; checked
# once, when a fault first needs it.
whole_suite_checked=false
check_whole_suite() {
    $whole_suite_checked && return
    echo "faults: building the copy in full and running the whole suite there without a fault"
    if ! retry=1 run_tests; then
        echo "faults: the tree without a fault does not build or fails the suite (see $work/build.log," \
            "suite.log)" >&2
        exit 1
    fi
    whole_suite_checked=true
}

# A run cut short leaves its fault applied: the copy's files are made new
# where it changed them.
if [[ -f $work/applied ]]; then
    sed -n 's|^+++ b/||p' "$(cat "$work/applied")" | while read -r f; do rm -f "$tree/$f"; done
    rm -f "$work/applied"
fi
sync_tree
configure_once

# Every test a header names passes without a fault. A test that fails once on
# a busy machine does not fail the tree; a fault's verdict takes no second
# run, since each fault would pay for it.
mapfile -t named < <(for fault in "${faults[@]}"; do [[ -f $fault ]] && header_test "$fault"; done | sort -u)
echo "faults: building in $build and running the ${#named[@]} tests the faults name, without a fault"
if ((${#named[@]})) && ! retry=1 run_tests "${named[@]}"; then
    echo "faults: the tree without a fault does not build or fails a test (see $work/build.log, suite.log)" >&2
    exit 1
fi

survived=() unapplied=() unbuilt=() misnamed=()
for fault in "${faults[@]}"; do
    start=$SECONDS
    label=${fault#"$root"/}
    if ! git -C "$tree" apply --check "$fault" 2>/dev/null; then
        unapplied+=("$label")
        echo "faults: $label does not apply"
        continue
    fi
    expected=$(header_test "$fault")
    echo "$fault" >"$work/applied"
    git -C "$tree" apply "$fault"
    outcome=0 fell_back=false
    [[ -n $expected ]] && { run_tests "$expected" || outcome=$?; }
    if ((outcome == 0)); then
        git -C "$tree" apply -R "$fault"
        check_whole_suite
        git -C "$tree" apply "$fault"
        run_tests || outcome=$?
        ((outcome == 0)) || fell_back=true
    fi
    case $outcome in
        0)
            verdict="SURVIVED"
            survived+=("$label")
            ;;
        1) verdict="caught by $(failed_test)" ;;
        *)
            # A compile-time check that refuses the fault has caught it.
            if grep -q 'static assertion failed' "$work/build.log"; then
                verdict="caught by a static assertion"
            else
                cp "$work/build.log" "$work/$(basename "$fault" .patch).build.log"
                verdict="does not build (see $work/$(basename "$fault" .patch).build.log)"
                unbuilt+=("$label")
            fi
            ;;
    esac
    if $fell_back; then
        misnamed+=("$label")
        verdict+=", not by ${expected:-the test its header should name}"
    fi
    git -C "$tree" apply -R "$fault"
    rm -f "$work/applied"
    printf 'faults: %-50s %s (%d s)\n' "$label" "$verdict" $((SECONDS - start))
done

echo "faults: ${#faults[@]} faults, $((${#faults[@]} - ${#survived[@]} - ${#unapplied[@]} - ${#unbuilt[@]}))" \
    "caught"
((${#misnamed[@]})) && echo "faults: headers to mend, each naming the test that caught it: ${misnamed[*]}"
status=0
for list in survived unapplied unbuilt; do
    declare -n names=$list
    if ((${#names[@]})); then
        status=1
        echo "faults: $list: ${names[*]}" >&2
    fi
done
exit $status
