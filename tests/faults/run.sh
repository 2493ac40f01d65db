#!/usr/bin/env bash
# Proves the suite by the faults it catches: applies each seeded fault of
# tests/faults/ (or those named) to a copy of the tree in build-faults/tree,
# rebuilds the one build folder build-faults/build incrementally, runs the
# suite there and reverts the fault. Fails, naming them, when a fault leaves
# the suite green, does not apply or does not build.
#     tests/faults/run.sh [--covering] [FAULT.patch...]
#     OSTRAKON_JOBS=N    builds and tests with N jobs (every core by default)
# The suite runs in groups, quick ones first, each stopping at its first
# failure, so a caught fault costs little. With --covering a fault meets only
# the groups that cover the folders it changes: the lighter run CI makes.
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

# The groups in the order they run: a name and a ctest name pattern. What is
# left matches none and runs last, with the command line's and the package's
# tests.
groups=(
    "unit:^(runtime|reckoner|xml_[a-z_]+|xmlchk_[a-z_]+|xml2calc_[a-z_]+|response|diagnosis|native|library)_test$"
    "java:^java_"
    "threads:^(threads|linearizability|shared_state)_test$"
    "rest:."
)
# Which groups cover a changed folder, for --covering; a folder not named here
# meets every group.
covering_groups() {
    case $1 in
        java/* | tests/java/*) echo "java rest" ;;
        runtime/* | xml/* | calc/* | xmlwriter/* | request/* | include/*) echo "unit java" ;;
        native/*) echo "unit java threads" ;;
        *) echo "unit java threads rest" ;;
    esac
}

# The copy holds the tree's files as they are, committed or not, with their
# times kept, so that the build sees only what changed.
sync_tree() {
    mkdir -p "$tree"
    local list=$work/files
    git ls-files -z -co --exclude-standard | sort -z >"$list"
    local file
    while IFS= read -r -d '' file; do
        [[ -f $file ]] || continue
        if ! cmp -s "$file" "$tree/$file"; then
            mkdir -p "$tree/$(dirname "$file")"
            cp -p "$file" "$tree/$file"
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

build_tree() {
    cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1
}

# Runs the groups named (all by default); false at the first failing test.
run_suite() {
    local wanted=("$@") ran=() entry name pattern
    ((${#wanted[@]})) || wanted=(unit java threads rest)
    for entry in "${groups[@]}"; do
        name=${entry%%:*} pattern=${entry#*:}
        if [[ " ${wanted[*]} " == *" $name "* ]]; then
            local exclude=()
            ((${#ran[@]})) && exclude=(-E "$(IFS='|' && echo "${ran[*]}")")
            ctest --test-dir "$build" -j "$jobs" --stop-on-failure --timeout 600 -R "$pattern" "${exclude[@]}" \
                >"$work/suite.log" 2>&1 || return 1
        fi
        ran+=("$pattern")
    done
}

# The folders a patch changes, each at most once.
changed_folders() {
    sed -n 's|^+++ b/||p' "$1" | sort -u
}

sync_tree
configure_once
echo "faults: building the copy in $build"
build_tree || {
    echo "faults: the tree does not build without a fault (see $work/build.log)" >&2
    exit 1
}
run_suite || {
    echo "faults: the suite fails without a fault (see $work/suite.log)" >&2
    exit 1
}

survived=() unapplied=() unbuilt=()
for fault in "${faults[@]}"; do
    start=$SECONDS
    label=${fault#"$root"/}
    if ! git -C "$tree" apply --check "$fault" 2>/dev/null; then
        unapplied+=("$label")
        echo "faults: $label does not apply"
        continue
    fi
    git -C "$tree" apply "$fault"
    wanted=()
    if $covering; then
        mapfile -t wanted < <(changed_folders "$fault" | while read -r f; do covering_groups "$f"; done |
            tr ' ' '\n' | sort -u)
    fi
    if ! build_tree; then
        verdict="does not build"
        unbuilt+=("$label")
    elif run_suite "${wanted[@]}"; then
        verdict="SURVIVED"
        survived+=("$label")
    else
        verdict="caught by $(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$work/suite.log" | head -1)"
    fi
    git -C "$tree" apply -R "$fault"
    printf 'faults: %-50s %s (%d s)\n' "$label" "$verdict" $((SECONDS - start))
done

# The copy as it was, so that the next run builds only what changed since.
build_tree || true
echo "faults: ${#faults[@]} faults, $((${#faults[@]} - ${#survived[@]} - ${#unapplied[@]} - ${#unbuilt[@]})) caught"
status=0
for list in survived unapplied unbuilt; do
    declare -n names=$list
    if ((${#names[@]})); then
        status=1
        echo "faults: $list: ${names[*]}" >&2
    fi
done
exit $status
