// The JNI entry's conversion of a request's UTF-16 units to modified UTF-8,
// each way on the same inputs: requests of 133 units, 2 KB and 32,767 units
// in ASCII, and the same with one unit in sixteen beyond ASCII (two and
// three bytes, surrogate halves), 64 distinct inputs of each from a seeded
// generator, converted in the entry's pieces of 2,048 units. Counters give
// units per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "native/utf16_to_modified_utf8.h"

namespace {

using Conversion = ostrakon::Utf16Conversion (*)(const std::uint16_t*, std::size_t, char*, std::size_t);

constexpr std::size_t kRoom = 3 * 32767;
constexpr std::size_t kPiece = 2048;
constexpr std::size_t kInputs = 64;

std::vector<std::vector<std::uint16_t>> inputs(std::size_t units, bool mixed) {
    std::mt19937 random(static_cast<std::uint32_t>(units * 2 + (mixed ? 1 : 0)));
    std::vector<std::vector<std::uint16_t>> all(kInputs);
    for (auto& input : all) {
        input.resize(units);
        for (auto& unit : input) {
            const bool other = mixed && random() % 16 == 0;
            unit = static_cast<std::uint16_t>(other ? 0x80 + random() % 0xFF7F : 0x20 + random() % 0x5F);
        }
    }
    return all;
}

void convert(benchmark::State& state, Conversion conversion, bool mixed) {
    const auto units = static_cast<std::size_t>(state.range(0));
    const auto all = inputs(units, mixed);
    std::vector<char> out(kRoom);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<std::uint16_t>& input = all[next++ % kInputs];
        std::size_t written = 0;
        for (std::size_t start = 0; start < units; start += kPiece) {
            written += conversion(input.data() + start, std::min(kPiece, units - start), out.data() + written,
                                  kRoom - written)
                           .written;
        }
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    state.counters["units/s"] =
        benchmark::Counter(static_cast<double>(units), benchmark::Counter::kIsIterationInvariantRate);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(133)->Arg(2048)->Arg(32767); }

BENCHMARK_CAPTURE(convert, portable_ascii, ostrakon::utf16_to_modified_utf8_portable, false)->Apply(sizes);
BENCHMARK_CAPTURE(convert, portable_mixed, ostrakon::utf16_to_modified_utf8_portable, true)->Apply(sizes);
#if defined(__SSE2__)
BENCHMARK_CAPTURE(convert, sse2_ascii, ostrakon::utf16_to_modified_utf8_sse2, false)->Apply(sizes);
BENCHMARK_CAPTURE(convert, sse2_mixed, ostrakon::utf16_to_modified_utf8_sse2, true)->Apply(sizes);
#if defined(OSTRAKON_UTF16_AVX2)
BENCHMARK_CAPTURE(convert, avx2_ascii, ostrakon::utf16_to_modified_utf8_avx2, false)->Apply(sizes);
BENCHMARK_CAPTURE(convert, avx2_mixed, ostrakon::utf16_to_modified_utf8_avx2, true)->Apply(sizes);
#endif
#endif

}  // namespace

BENCHMARK_MAIN();
