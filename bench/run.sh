#!/usr/bin/env bash
# The request benchmarks' figures in one command: a Release build in
# build-rel/; xml2calc_bench and xml2calc_threads_bench with interleaved
# repetitions into build-rel/xml2calc_bench.json and
# build-rel/xml2calc_threads_bench.json; the plots in docs/ and the Markdown
# tables of docs/performance-notebook.md on standard output.
#   bench/run.sh [REPETITIONS]     (default 30; the threaded rows take a fifth)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-30}
build=build-rel
cpu="$(nproc) × $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRAKON_BENCH=ON -DOSTRAKON_JAVA=OFF \
    -DOSTRAKON_TESTS=OFF >&2
cmake --build "$build" -j 6 --target xml2calc_bench xml2calc_threads_bench >&2
run() {
    "$build/bench/$1" --benchmark_enable_random_interleaving=true --benchmark_repetitions="$2" \
        --benchmark_min_time="$3" --benchmark_display_aggregates_only=true --benchmark_context=cpu="$cpu" \
        --benchmark_out="$build/$1.json" --benchmark_out_format=json >&2
}
run xml2calc_bench "$repetitions" 0.2
run xml2calc_threads_bench $(((repetitions + 4) / 5)) 0.3
bench/plot.sh "$build/xml2calc_bench.json" "$build/xml2calc_threads_bench.json" >&2
python3 bench/request_figures.py table "$build/xml2calc_bench.json"
echo
python3 bench/request_figures.py threads "$build/xml2calc_threads_bench.json"
