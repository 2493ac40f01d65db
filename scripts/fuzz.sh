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
# Each fuzz target lists itself, its seed corpus and its dictionary here.
targets=()
for listing in "$build"/fuzz-targets/*; do targets+=("$(basename "$listing")"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

workers=$(($(nproc) / ${#targets[@]}))
((workers >= 1)) || workers=1
echo "fuzzing ${#targets[@]} targets for ${seconds} s, ${workers} processes each"

start_mark=$(mktemp)
trap 'rm -f "$start_mark"' EXIT
for target in "${targets[@]}"; do
    binary= corpus= dict=
    while IFS='=' read -r key value; do
        case $key in
            binary) binary=$value ;;
            corpus) corpus=$value ;;
            dict) dict=$value ;;
        esac
    done < "$build/fuzz-targets/$target"
    run=$build/fuzz-runs/$target
    mkdir -p "$run/corpus" "$run/findings"
    ASAN_OPTIONS=detect_leaks=0 "$binary" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 \
        -ignore_ooms=1 -max_total_time="$seconds" -print_final_stats=1 -max_len=32768 \
        ${dict:+-dict="$dict"} -artifact_prefix="$run/findings/" "$run/corpus" "$corpus" \
        > "$run/log" 2>&1 &
done
wait

# The last status line of each run holds its totals:
# "#EXECUTIONS: cov: C ft: F corp: N exec/s E oom/timeout/crash: O/T/C time: ...".
status=0
printf '%-18s %12s %7s %7s %8s %9s\n' target executions cov ft corpus findings
for target in "${targets[@]}"; do
    run=$build/fuzz-runs/$target
    line=$(grep -E '^#[0-9]+: cov: ' "$run/log" | tail -n 1 || true)
    findings=$(find "$run/findings" -type f -newer "$start_mark" | sort)
    count=$(printf '%s' "$findings" | grep -c . || true)
    if [[ -z $line ]]; then
        printf '%-18s did not run, see %s\n' "$target" "$run/log"
        status=1
        continue
    fi
    read -r executions cov ft corpus <<< "$(sed -E 's/^#([0-9]+): cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3 \4/' <<< "$line")"
    printf '%-18s %12s %7s %7s %8s %9s\n' "$target" "$executions" "$cov" "$ft" "$corpus" "$count"
    if ((count > 0)); then
        head -n 10 <<< "$findings" | sed 's/^/    /'
        ((count <= 10)) || echo "    ... and $((count - 10)) more in $run/findings"
        status=1
    fi
done
exit "$status"
