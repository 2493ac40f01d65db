#!/usr/bin/env bash
# The request benchmark's figures in one command: a Release build in
# build-rel/, the benchmark with interleaved repetitions into
# build-rel/xml2calc_bench.json, the plots in docs/ and the Markdown table of
# docs/performance.md on standard output.
#   bench/run.sh [REPETITIONS]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-60}
build=build-rel
json=$build/xml2calc_bench.json

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRAKON_BENCH=ON -DOSTRAKON_JAVA=OFF \
    -DOSTRAKON_TESTS=OFF >&2
cmake --build "$build" -j 6 --target xml2calc_bench >&2
"$build/bench/xml2calc_bench" --benchmark_enable_random_interleaving=true \
    --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json >&2
bench/plot.sh "$json" >&2
python3 bench/request_figures.py table "$json"
