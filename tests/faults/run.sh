#!/usr/bin/env bash
# Proves the suite by the faults it catches: applies each seeded fault of
# tests/faults/ (or those named) to a copy of the tree in build-faults/tree,
# rebuilds the one build folder build-faults/build incrementally, runs the
# suite there and reverts the fault. Fails, naming them, when a fault leaves
# the suite green, does not apply or does not build.
#     tests/faults/run.sh [--covering] [FAULT.patch...]
#     OSTRAKON_JOBS=N    builds and tests with N jobs (every core by default)
# The suite runs in groups, each built just before it and stopping at its
# first failure: first the groups that cover the folders a fault changes,
# quick ones first, then the others, so that a caught fault costs little.
# With --covering, the lighter run CI makes, a fault meets the covering
# groups alone, and a fault that no C++ test covers (in the Java host, the
# build, the package) is left to the full run, which takes a minute or more
# for each.
#
# A fault is a file <module>-<what>.patch: a first line "# " and what the
# fault breaks, then a diff made with `git diff` from the tree's root.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${OSTRAKON_JOBS:-$(nproc)}
work=$root/build-faults
tree=$work/tree
build=$work/build

covering=false
if [[ ${1-} == --covering ]]; then
    covering=true
    shift
fi
faults=("$@")
((${#faults[@]})) || faults=(tests/faults/*.patch)
faults=("${faults[@]/#/$root/}")
faults=("${faults[@]/#$root\/\//\/}")

# The groups in the order they run: a name, the ctest name patterns of the
# tests it takes and of those it leaves to a later group, and what is built
# for it: its tests' programs alone (`own`: the tests named as a target), or
# everything. A group takes no test an earlier one took; the last takes the
# rest, the command line's and the package's tests among them.
groups=(
    "unit:.:^(threads|linearizability)_test$:own"
    "threads:^(threads|linearizability)_test$::own"
    "java:^java_::unpackaged"
    "rest:.::all"
)
# What the Debian package's test alone needs, and the slowest to build.
package_target=ostrakon_deb
# Which groups cover a changed folder, for --covering; a folder not named here
# meets every group.
covering_groups() {
    case $1 in
        java/* | tests/java/*) echo "java rest" ;;
        runtime/* | xml/* | calc/* | xmlwriter/* | request/* | include/*) echo "unit java" ;;
        native/*) echo "unit threads java" ;;
        *) echo "unit threads java rest" ;;
    esac
}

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

# The tests a group takes, one a line: those that match its pattern and no
# excluded one; with `own`, only those named as a target.
group_tests() {
    local pattern=$1 exclude=$2 what=$3
    local options=(-R "$pattern")
    [[ -n $exclude ]] && options+=(-E "$exclude")
    if [[ $what == own ]]; then
        comm -12 <(ctest --test-dir "$build" -N "${options[@]}" | sed -n 's/^ *Test *#[0-9]*: //p' | sort) \
            <(ninja -C "$build" -t targets all | sed 's/:.*//' | sort)
    else
        ctest --test-dir "$build" -N "${options[@]}" | sed -n 's/^ *Test *#[0-9]*: //p'
    fi
}

# Every target but the package: what the Java tests need.
unpackaged_targets() {
    ninja -C "$build" -t targets | sed -n 's/^\([A-Za-z0-9_]*\): phony$/\1/p' |
        grep -vxE "$package_target|test|install|edit_cache|rebuild_cache|list_install_components"
}

# Builds the targets named, everything by default; once more after a failure,
# in case the failure was a tool's and not the source's.
build_tree() {
    (($#)) || set -- all
    cmake --build "$build" -j "$jobs" --target "$@" >"$work/build.log" 2>&1 ||
        cmake --build "$build" -j 1 --target "$@" >"$work/build.log" 2>&1
}

# Runs the groups named (all by default), each built first: 0 when every
# test passes, 1 at the first failing test, 2 when a build fails. With
# retry=1 in its environment a failure counts only when it comes again.
run_suite() {
    local wanted=("$@") taken=() entry name pattern exclude what tests
    ((${#wanted[@]})) || wanted=(unit threads java rest)
    for entry in "${groups[@]}"; do
        IFS=: read -r name pattern exclude what <<<"$entry"
        mapfile -t tests < <(group_tests "$pattern" "$exclude" "$what" | grep -vxF -f <(printf '%s\n' "${taken[@]}" ""))
        ((${#tests[@]})) || continue
        taken+=("${tests[@]}")
        [[ " ${wanted[*]} " == *" $name "* ]] || continue
        case $what in
            own) build_tree "${tests[@]}" || return 2 ;;
            unpackaged) mapfile -t targets < <(unpackaged_targets) && build_tree "${targets[@]}" || return 2 ;;
            *) build_tree || return 2 ;;
        esac
        # A fault that makes a test run away ends at the timeout.
        if ! ctest --test-dir "$build" -j "$jobs" --stop-on-failure --timeout 60 \
            -R "^($(IFS='|' && echo "${tests[*]}"))\$" >"$work/suite.log" 2>&1; then
            [[ ${retry:-0} == 1 ]] || return 1
            cp "$work/suite.log" "$work/first-failure.log"
            ctest --test-dir "$build" --rerun-failed --timeout 60 >"$work/suite.log" 2>&1 || return 1
            ctest --test-dir "$build" -j "$jobs" --timeout 60 -R "^($(IFS='|' && echo "${tests[*]}"))\$" \
                >"$work/suite.log" 2>&1 || return 1
        fi
    done
}

# The folders a patch changes, each at most once.
changed_folders() {
    sed -n 's|^+++ b/||p' "$1" | sort -u
}

# A run cut short leaves its fault applied: the copy's files are made new
# where it changed them.
if [[ -f $work/applied ]]; then
    sed -n 's|^+++ b/||p' "$(cat "$work/applied")" | while read -r f; do rm -f "$tree/$f"; done
    rm -f "$work/applied"
fi
sync_tree
configure_once
echo "faults: building the copy in $build and running the suite there without a fault"
# A test that fails once on a busy machine does not fail the tree. A fault's
# verdict takes no second run: each fault would pay for it.
baseline=()
$covering && baseline=(unit threads)
if ! retry=1 run_suite "${baseline[@]}"; then
    echo "faults: the tree without a fault does not build or fails the suite (see $work/build.log, suite.log)" >&2
    exit 1
fi

survived=() unapplied=() unbuilt=() left=()
for fault in "${faults[@]}"; do
    start=$SECONDS
    label=${fault#"$root"/}
    if ! git -C "$tree" apply --check "$fault" 2>/dev/null; then
        unapplied+=("$label")
        echo "faults: $label does not apply"
        continue
    fi
    # The groups that cover what the fault changes go first; without
    # --covering the others follow.
    mapfile -t first < <(changed_folders "$fault" | while read -r f; do covering_groups "$f"; done | tr ' ' '\n' |
        sort -u)
    if $covering && [[ " ${first[*]} " != *" unit "* && " ${first[*]} " != *" threads "* ]]; then
        left+=("$label")
        echo "faults: $label left to the full run"
        continue
    fi
    echo "$fault" >"$work/applied"
    git -C "$tree" apply "$fault"
    outcome=0
    run_suite "${first[@]}" || outcome=$?
    if ((outcome == 0)) && ! $covering; then
        others=()
        for group in unit threads java rest; do
            [[ " ${first[*]} " == *" $group "* ]] || others+=("$group")
        done
        if ((${#others[@]})); then run_suite "${others[@]}" || outcome=$?; fi
    fi
    case $outcome in
        0)
            verdict="SURVIVED"
            survived+=("$label")
            ;;
        1) verdict="caught by $(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$work/suite.log" | head -1)" ;;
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
    git -C "$tree" apply -R "$fault"
    rm -f "$work/applied"
    printf 'faults: %-50s %s (%d s)\n' "$label" "$verdict" $((SECONDS - start))
done

# The copy as it was, so that the next run builds only what changed since.
$covering || build_tree all || true
echo "faults: ${#faults[@]} faults, $((${#faults[@]} - ${#survived[@]} - ${#unapplied[@]} - ${#unbuilt[@]} - \
    ${#left[@]})) caught, ${#left[@]} left to the full run"
status=0
for list in survived unapplied unbuilt; do
    declare -n names=$list
    if ((${#names[@]})); then
        status=1
        echo "faults: $list: ${names[*]}" >&2
    fi
done
exit $status
