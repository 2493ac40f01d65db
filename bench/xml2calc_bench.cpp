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
#include <initializer_list>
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

// An entry of the request rows, with its name in theirs: "<requests>/<name>".
struct Entry {
    const char* name;
    void (*register_row)(const std::string& name, std::span<const std::string_view> requests);
};
constexpr Entry kXml2calc{"XML2CALC", register_request_row<XML2CALC>};
constexpr Entry kExpat{"expat", register_request_row<expat_request>};
constexpr Entry kLibxml2{"libxml2", register_request_row<libxml2_request>};
constexpr Entry kHandScanner{"hand_scanner", register_request_row<hand_scanner_request>};

void register_request_rows(const std::string& requests_name, std::span<const std::string_view> requests,
                           std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) entry.register_row(requests_name + "/" + entry.name, requests);
}

void register_rows() {
    static const std::string_view example[] = {example_request()};
    static const std::string_view dense[] = {markup_dense_request()};
    static const std::string_view text[] = {text_padded_request()};
    static const std::string_view comment[] = {comment_padded_request()};
    register_request_rows("example", example, {kXml2calc, kExpat, kLibxml2, kHandScanner});
    register_request_rows("traffic", traffic_requests(), {kXml2calc, kExpat, kLibxml2});
    register_request_rows("dense_32k", dense, {kXml2calc, kExpat, kLibxml2});
    register_request_rows("text_32k", text, {kXml2calc, kExpat});
    register_request_rows("comment_32k", comment, {kXml2calc, kExpat});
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
