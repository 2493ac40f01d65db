// XML2CALC from many threads at once, each with its own buffer: calls per
// second summed over the threads. Two kinds of traffic: every thread sends
// the same request, which leaves the lasting state as it finds it, so calls
// share the state's line for reading only; and every thread a request of its
// own, so every call publishes a new state and the line moves between
// processors at each one. A third row sends, on every thread, a request that
// sets one operand alone, which must read the state before it publishes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "request_entry.h"

namespace {

using ostrakon::bench::kExchangeBytes;

std::string whole_request(int first_operand) {
    return "<RECKONER-INTERFACE><RI-OPERAND-1>" + std::to_string(first_operand) +
           "</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2><RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";
}

std::string one_operand_request(int first_operand) {
    return "<RECKONER-INTERFACE><RI-OPERAND-1>" + std::to_string(first_operand) +
           "</RI-OPERAND-1></RECKONER-INTERFACE>";
}

void send(benchmark::State& state, const std::string& request) {
    const auto buffer = std::make_unique<char[]>(kExchangeBytes);
    for (auto _ : state) {
        std::memcpy(buffer.get(), request.data(), request.size());
        auto length = static_cast<std::int32_t>(request.size());
        benchmark::DoNotOptimize(XML2CALC(&length, buffer.get()));
        benchmark::DoNotOptimize(buffer[0]);
    }
    state.SetItemsProcessed(state.iterations());
}

void same_request(benchmark::State& state) { send(state, whole_request(12)); }

void request_of_its_own(benchmark::State& state) { send(state, whole_request(1000 + state.thread_index())); }

void one_operand_of_its_own(benchmark::State& state) {
    send(state, one_operand_request(1000 + state.thread_index()));
}

}  // namespace

BENCHMARK(same_request)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
BENCHMARK(request_of_its_own)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
BENCHMARK(one_operand_of_its_own)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

BENCHMARK_MAIN();
