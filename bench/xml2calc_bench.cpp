// A whole request through XML2CALC, beside the same job done with expat and
// with libxml2: on traffic from the seeded generator (every request
// different), and on the example repeated, the best case, where a hand
// scanner that is no parser sets the floor; a markup-dense request of 32 KB
// beside the two parsers' parse alone. Every
// global allocation is counted, and "allocs" is the number made per request
// inside the measured loop. Before measuring, the program checks that each
// row gives XML2CALC's answers, and stops if one does not.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "comparison_rows.h"
#include "counting_allocator.h"
#include "request_documents.h"
#include "request_entry.h"
#include "same_answers.h"
#include "traffic.h"

namespace {

using namespace ostrakon::bench;

void report(benchmark::State& state, std::size_t allocations_before, std::int64_t bytes) {
    const auto made = static_cast<double>(allocation_count() - allocations_before);
    state.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(bytes);
}

// Sends the requests in turn, each copied into the exchange buffer first as
// the native entry does.
template <RequestEntry entry>
void send(benchmark::State& state, std::span<const std::string_view> requests) {
    const auto buffer = std::make_unique<char[]>(kExchangeBytes);
    std::size_t next = 0;
    std::int64_t bytes = 0;
    const std::size_t before = allocation_count();
    for (auto _ : state) {
        const std::string_view request = requests[next];
        next = next + 1 == requests.size() ? 0 : next + 1;
        std::memcpy(buffer.get(), request.data(), request.size());
        auto length = static_cast<std::int32_t>(request.size());
        benchmark::DoNotOptimize(entry(&length, buffer.get()));
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
        bytes += static_cast<std::int64_t>(request.size());
    }
    report(state, before, bytes);
}

template <bool (*parse)(std::string_view)>
void parse_alone(benchmark::State& state, std::string_view document) {
    const std::size_t before = allocation_count();
    for (auto _ : state) benchmark::DoNotOptimize(parse(document));
    report(state, before, state.iterations() * static_cast<std::int64_t>(document.size()));
}

template <RequestEntry entry>
void register_request_row(const std::string& name, std::span<const std::string_view> requests) {
    benchmark::RegisterBenchmark(name.c_str(), [requests](benchmark::State& s) { send<entry>(s, requests); });
}

template <bool (*parse)(std::string_view)>
void register_parse_row(const std::string& name, std::string_view document) {
    benchmark::RegisterBenchmark(name.c_str(), [document](benchmark::State& s) { parse_alone<parse>(s, document); });
}

void register_rows() {
    static const std::string_view example[] = {example_request()};
    static const std::string_view dense[] = {markup_dense_request()};
    register_request_row<XML2CALC>("example/XML2CALC", example);
    register_request_row<expat_request>("example/expat", example);
    register_request_row<libxml2_request>("example/libxml2", example);
    register_request_row<hand_scanner_request>("example/hand_scanner", example);
    register_request_row<XML2CALC>("traffic/XML2CALC", traffic_requests());
    register_request_row<expat_request>("traffic/expat", traffic_requests());
    register_request_row<libxml2_request>("traffic/libxml2", traffic_requests());
    register_request_row<XML2CALC>("dense_32k/XML2CALC", dense);
    register_request_row<expat_request>("dense_32k/expat", dense);
    register_request_row<libxml2_request>("dense_32k/libxml2", dense);
    static const std::string_view text[] = {text_padded_request()};
    static const std::string_view comment[] = {comment_padded_request()};
    register_request_row<XML2CALC>("text_32k/XML2CALC", text);
    register_request_row<expat_request>("text_32k/expat", text);
    register_request_row<XML2CALC>("comment_32k/XML2CALC", comment);
    register_request_row<expat_request>("comment_32k/expat", comment);
    register_parse_row<expat_parse>("dense_32k/expat_parse_alone", markup_dense_request());
    register_parse_row<libxml2_parse>("dense_32k/libxml2_parse_alone", markup_dense_request());
}

}  // namespace

int main(int argc, char** argv) {
    count_libxml2_allocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!rows_agree()) return 1;
    register_rows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
