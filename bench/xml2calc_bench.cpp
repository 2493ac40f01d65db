// A whole request through XML2CALC, and what its process-wide lock costs a
// caller that never meets another thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "request/xml2calc.h"

namespace {

constexpr std::string_view kRequest =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";

void BM_Xml2calcRequest(benchmark::State& state) {
    const auto buffer = std::make_unique<char[]>(ostrakon::kExchangeBufferSize);
    for (auto _ : state) {
        std::memcpy(buffer.get(), kRequest.data(), kRequest.size());
        auto length = static_cast<std::int32_t>(kRequest.size());
        benchmark::DoNotOptimize(XML2CALC(&length, buffer.get()));
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_Xml2calcRequest);

// The same kind of lock XML2CALC takes, taken and released with no contention.
void BM_UncontendedLock(benchmark::State& state) {
    std::mutex lock;
    for (auto _ : state) {
        const std::lock_guard guard(lock);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UncontendedLock);

}  // namespace

BENCHMARK_MAIN();
