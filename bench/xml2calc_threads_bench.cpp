// XML2CALC from many threads at once, each with its own buffer: calls per
// second summed over the threads.
//
// - traffic: every thread its own stream of the seeded generator, so that
//   nearly every call changes the lasting state;
// - same_request: every thread the example repeated, which leaves the state
//   as it finds it, the best case;
// - fairness: one thread of partial requests, which must read the state
//   before they change it, beside 13 threads of whole ones, for a fixed
//   time: the partial thread's share of all calls, and the 99th percentile
//   and the longest of its calls' times;
// - line_handoff: the machine's own cost of handing one cache line to
//   another core, two threads taking turns at one counter, which a call
//   that changes the state pays whenever another core changed it last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "request_documents.h"
#include "request_entry.h"
#include "traffic.h"

namespace {

using namespace ostrakon::bench;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kStreamLength = 1024;
constexpr int kMostThreads = 16;

// One stream for each thread, made before the first row runs.
const std::vector<std::string>& stream(int thread) {
    static const auto streams = [] {
        std::vector<std::vector<std::string>> all;
        for (int t = 0; t < kMostThreads; ++t)
            all.push_back(traffic(1000 + static_cast<std::uint64_t>(t), kStreamLength));
        return all;
    }();
    return streams[static_cast<std::size_t>(thread)];
}

void send(char* buffer, std::string_view request) {
    std::memcpy(buffer, request.data(), request.size());
    auto length = static_cast<std::int32_t>(request.size());
    benchmark::DoNotOptimize(XML2CALC(&length, buffer));
    benchmark::DoNotOptimize(buffer[0]);
}

void traffic_rows(benchmark::State& state) {
    const std::vector<std::string>& requests = stream(state.thread_index());
    const auto buffer = std::make_unique<char[]>(kExchangeBytes);
    std::size_t next = 0;
    for (auto _ : state) {
        send(buffer.get(), requests[next]);
        next = next + 1 == requests.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void same_request(benchmark::State& state) {
    const auto buffer = std::make_unique<char[]>(kExchangeBytes);
    for (auto _ : state) send(buffer.get(), example_request());
    state.SetItemsProcessed(state.iterations());
}

// One thread's part of the fairness row: calls until told to stop, and for
// the partial thread every call's time in nanoseconds.
struct Sender {
    std::vector<std::string> requests;
    std::uint64_t calls = 0;
    std::vector<std::uint32_t> times;
};

void run_sender(Sender& sender, bool timed, const std::atomic<bool>& go, const std::atomic<bool>& stop) {
    const auto buffer = std::make_unique<char[]>(kExchangeBytes);
    while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
    std::size_t next = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        const Clock::time_point start = timed ? Clock::now() : Clock::time_point{};
        send(buffer.get(), sender.requests[next]);
        if (timed)
            sender.times.push_back(static_cast<std::uint32_t>(std::min<std::int64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count(), UINT32_MAX)));
        next = next + 1 == sender.requests.size() ? 0 : next + 1;
        ++sender.calls;
    }
}

constexpr int kWholeThreads = 13;
constexpr auto kRound = std::chrono::milliseconds(500);

void fairness(benchmark::State& state) {
    std::uint64_t all_calls = 0, partial_calls = 0;
    std::vector<std::uint32_t> times;
    for (auto _ : state) {
        std::vector<Sender> senders(kWholeThreads + 1);
        senders[0].requests = traffic(2000, kStreamLength, kPartialOnly);
        senders[0].times.reserve(1 << 22);
        for (int t = 1; t <= kWholeThreads; ++t) {
            senders[static_cast<std::size_t>(t)].requests =
                traffic(2000 + static_cast<std::uint64_t>(t), kStreamLength, kWholeOnly);
        }
        std::atomic<bool> go{false}, stop{false};
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < senders.size(); ++t) {
            threads.emplace_back(run_sender, std::ref(senders[t]), t == 0, std::cref(go), std::cref(stop));
        }
        go.store(true, std::memory_order_release);
        std::this_thread::sleep_for(kRound);
        stop.store(true, std::memory_order_relaxed);
        for (std::thread& thread : threads) thread.join();
        for (const Sender& s : senders) all_calls += s.calls;
        partial_calls += senders[0].calls;
        times.insert(times.end(), senders[0].times.begin(), senders[0].times.end());
    }
    std::sort(times.begin(), times.end());
    const auto seconds = std::chrono::duration<double>(kRound).count() * static_cast<double>(state.iterations());
    state.counters["calls_per_s"] = static_cast<double>(all_calls) / seconds;
    state.counters["partial_share_pct"] = 100.0 * static_cast<double>(partial_calls) / static_cast<double>(all_calls);
    state.counters["partial_p99_us"] = times.empty() ? 0 : times[times.size() * 99 / 100] / 1e3;
    state.counters["partial_max_us"] = times.empty() ? 0 : times.back() / 1e3;
}

// Two threads take the counter's values in turn: this one the even ones,
// the partner the odd ones; each value is one handing.
void line_handoff(benchmark::State& state) {
    constexpr int kHandings = 400000;
    double nanoseconds = 0;
    for (auto _ : state) {
        alignas(64) std::atomic<int> turn{0};
        auto take_turns = [&turn](int first) {
            for (int mine = first; mine < kHandings; mine += 2) {
                while (turn.load(std::memory_order_acquire) != mine) {
                }
                turn.store(mine + 1, std::memory_order_release);
            }
        };
        std::thread partner(take_turns, 1);
        const Clock::time_point start = Clock::now();
        take_turns(0);
        while (turn.load(std::memory_order_acquire) != kHandings) {
        }
        nanoseconds += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        partner.join();
    }
    state.counters["one_way_ns"] = nanoseconds / (kHandings * static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(traffic_rows)->Name("traffic")->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
BENCHMARK(same_request)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
BENCHMARK(fairness)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(line_handoff)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
