#!/usr/bin/env bash
# Runs every fuzz target at once for MINUTES minutes, the machine's cores
# shared among them, and prints for each its executions, its coverage and its
# findings; fails when there are findings.
#
#     scripts/fuzz.sh MINUTES
#
# The clang build with the sanitizers and libFuzzer is made in build-fuzz/
# (FUZZ_BUILD to choose another folder, JOBS for the build's jobs) when it is
# missing. New inputs go to a scratch corpus per target in that folder, which
# later runs start from; the committed seed corpora in fuzz/corpus/ are only
# read. Crash, timeout and out-of-memory inputs go to the target's findings/
# folder there.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:?usage: scripts/fuzz.sh MINUTES}
build=${FUZZ_BUILD:-build-fuzz}
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOSTRAKON_FUZZ=ON -DOSTRAKON_SANITIZE=ON -DOSTRAKON_JAVA=OFF
fi
# Each fuzz target lists itself, its seed corpus and its dictionary in
# fuzz-targets/, a line "KEY=VALUE" each; listed TARGET KEY reads one.
listed() { sed -n "s|^$2=||p" "$build/fuzz-targets/$1"; }
targets=()
for listing in "$build"/fuzz-targets/*; do targets+=("$(basename "$listing")"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

workers=$(($(nproc) / ${#targets[@]}))
((workers >= 1)) || workers=1
echo "fuzzing ${#targets[@]} targets for ${seconds} s, ${workers} processes each"

start_mark=$(mktemp)
trap 'rm -f "$start_mark"' EXIT
for target in "${targets[@]}"; do
    run=$build/fuzz-runs/$target
    mkdir -p "$run/corpus" "$run/findings"
    dict=$(listed "$target" dict)
    ASAN_OPTIONS=detect_leaks=0 "$(listed "$target" binary)" -fork="$workers" -ignore_crashes=1 \
        -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -max_len=32768 \
        ${dict:+-dict="$dict"} -artifact_prefix="$run/findings/" "$run/corpus" "$(listed "$target" corpus)" \
        > "$run/log" 2>&1 &
done
wait

# The runs' status lines count executions; coverage is measured afterwards
# in one pass over each target's whole corpus, since the figures a forked
# run reports depend on the corpus it started from.
for target in "${targets[@]}"; do
    run=$build/fuzz-runs/$target
    ASAN_OPTIONS=detect_leaks=0 "$(listed "$target" binary)" -runs=0 -max_len=32768 \
        "$run/corpus" "$(listed "$target" corpus)" > "$run/coverage.log" 2>&1 &
done
wait

status=0
printf '%-18s %12s %7s %7s %8s %9s\n' target executions cov ft corpus findings
for target in "${targets[@]}"; do
    run=$build/fuzz-runs/$target
    # "#EXECUTIONS: cov: ... oom/timeout/crash: O/T/C time: ..."
    executions=$(sed -nE 's/^#([0-9]+): cov: .*/\1/p' "$run/log" | tail -n 1)
    # "#N INITED cov: C ft: F corp: N/SIZE ..."
    coverage=$(sed -nE 's/^#[0-9]+\s+INITED cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3/p' "$run/coverage.log")
    if [[ -z $executions || -z $coverage ]]; then
        printf '%-18s did not run, see %s\n' "$target" "$run/log"
        status=1
        continue
    fi
    read -r cov ft corpus <<< "$coverage"
    findings=$(find "$run/findings" -type f -newer "$start_mark" | sort)
    count=$(grep -c . <<< "$findings" || true)
    printf '%-18s %12s %7s %7s %8s %9s\n' "$target" "$executions" "$cov" "$ft" "$corpus" "$count"
    if ((count > 0)); then
        head -n 10 <<< "$findings" | sed 's/^/    /'
        ((count <= 10)) || echo "    ... and $((count - 10)) more in $run/findings"
        status=1
    fi
done
exit "$status"
