// The writer's speed: one whole response, and single pieces of each kind.
// Every global allocation is counted; the counter "allocs" is the number
// made per iteration inside the measured loop, and the writer makes none.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "counting_allocator.h"
#include "native/module_table.h"
#include "ostrakon/ostrakon.h"
#include "runtime/linkage.h"
#include "xmlwriter/xmlchk.h"

namespace {

using ostrakon::Arg;
using ostrakon::Args;
using ostrakon::ModuleEntry;

// Finds a module by name. The callers below do this when they are constructed, before measure()
// starts counting, so the lookup is no part of the figures.
ModuleEntry entry(std::string_view name) {
    ostrakon::ModuleBinding binding;
    return ostrakon::find_library_module(name, binding);
}

// Borrows the text, which must outlive the call it is passed to. Arg wants a pointer without
// const, hence the cast.
Arg arg(std::string_view text) { return {const_cast<char*>(text.data()), static_cast<std::uint32_t>(text.size())}; }

// The caller's fields for one document.
struct Caller {
    ModuleEntry reset = entry("XMLCHK_RESET");
    ModuleEntry generate = entry("XMLCHK_GENERATE");
    // area, count and status carry over from one call to the next, as a document is built from
    // several calls; call() itself sets only flags.
    std::array<std::uint8_t, OSTRAKON_EXCHANGE_BUFFER_SIZE> area{};
    std::array<std::uint8_t, 8> count{};
    std::uint8_t flags = 0;
    std::int32_t status = 0;

    // The module sees only addresses and lengths, so the order of the arguments and the byte sizes
    // 8, 1 and 4 must match the fields. flags is a member because its address is passed.
    void call(std::string_view name, Arg item, std::uint8_t option_flags) {
        flags = option_flags;
        // clang-format off
        const Arg args[] = {arg(name), item, {area.data(), static_cast<std::uint32_t>(area.size())},
                            {count.data(), 8}, {&flags, 1}, {&status, 4}};
        // clang-format on
        generate(Args{args});
    }
};

// Runs body once per iteration and reports the allocations it made.
template <class Body>
void measure(benchmark::State& state, Body body) {
    // Read after the caller and its strings exist, so their allocations are left out. The counter
    // divides by the iterations: 2,000 allocations in 1,000 iterations show as 2.
    const std::size_t before = ostrakon::bench::allocation_count();
    for (auto _ : state) body();
    const auto made = static_cast<double>(ostrakon::bench::allocation_count() - before);
    state.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

void BM_WholeResponse(benchmark::State& state) {
    Caller c;
    const std::string message = std::string("Completed successfully").append(106, ' ');
    measure(state, [&] {
        c.reset({});
        c.call("RECKONER-INTERFACE", {}, 0);
        c.call("RI-OPERAND-1", arg(" 0000000012"), 1);
        c.call("RI-OPERAND-2", arg(" 0000000030"), 1);
        c.call("RI-OPERATION", arg("+"), 0);
        c.call("RI-RESULT", arg(" 00000000000000000042"), 1);
        c.call("RI-RESULT-MESSAGE", arg(message), 0);
        c.call("/RECKONER-INTERFACE", {}, 0);
        benchmark::DoNotOptimize(c.area.data());
    });
    // 219 is the response with the numbers as 12, 30 and 42 and the message without its trailing
    // spaces: 41 bytes of outer tags, then 31, 31, 30, 25 and 61 for the fields. It is set by
    // hand, so a change to the calls above needs a new sum.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 219);
}
BENCHMARK(BM_WholeResponse);

// One piece after a reset: the name, the item and the flags of the kind.
void piece(benchmark::State& state, std::string_view name, const std::string& item, std::uint8_t flags, bool lone) {
    Caller c;
    measure(state, [&] {
        c.reset({});
        // A lone tag passes an empty Arg and ignores the item, since even an empty string would
        // hand over an address.
        c.call(name, lone ? Arg{} : arg(item), flags);
        benchmark::DoNotOptimize(c.area.data());
    });
}

// Made once at start-up and passed on by reference, so the measured loop builds no strings.
const std::string kMessage = std::string("Completed successfully").append(106, ' ');
const std::string kEscaped = std::string("a<b & c> \"d\" 'e'").append(111, ' ');
const std::string kEarlyEscape = std::string("<").append(127, 'x');
// As long as kMessage, 22 + 106 = 128, and different in one byte, the tab in place of the space.
const std::string kHex = std::string("Completed\tsuccessfully").append(106, ' ');

BENCHMARK_CAPTURE(piece, lone_tag, "RECKONER-INTERFACE", "", 0, true);
BENCHMARK_CAPTURE(piece, end_tag_with_prefix, "/1ABC", "", 0, true);
BENCHMARK_CAPTURE(piece, numeric_21, "RI-RESULT", " 00000000000000000042", 1, false);
BENCHMARK_CAPTURE(piece, as_is_21, "RI-RESULT", " 00000000000000000042", 3, false);
BENCHMARK_CAPTURE(piece, character_1, "RI-OPERATION", "+", 0, false);
BENCHMARK_CAPTURE(piece, character_128, "RI-RESULT-MESSAGE", kMessage, 0, false);
BENCHMARK_CAPTURE(piece, escaped_128, "RI-RESULT-MESSAGE", kEscaped, 0, false);
BENCHMARK_CAPTURE(piece, one_escape_first_128, "RI-RESULT-MESSAGE", kEarlyEscape, 0, false);
BENCHMARK_CAPTURE(piece, hex_128, "RI-RESULT-MESSAGE", kHex, 0, false);

// The national entry: a national output area, and national items made from
// ASCII text.
std::string national(std::string_view ascii) {
    std::string bytes;
    // Puts a zero byte before each character, which is big-endian UTF-16 for ASCII: + becomes 00
    // 2B. The braces pass two characters, so the zero is data and ends nothing.
    for (const char c : ascii) bytes.append({'\0', c});
    return bytes;
}

struct NationalCaller {
    ModuleEntry reset = entry("XMLCHK_RESET");
    ModuleEntry generate = entry("XMLCHK_GENERATE_NAT");
    // Two bytes for each character, so that a full exchange buffer of text has room here as well.
    std::array<std::uint8_t, 2 * OSTRAKON_EXCHANGE_BUFFER_SIZE> area{};
    std::array<std::uint8_t, 8> count{};
    std::uint8_t flags = 0;
    std::int32_t status = 0;

    void call(std::string_view name, Arg item, Arg national_item, std::uint8_t option_flags) {
        flags = option_flags;
        // clang-format off
        const Arg args[] = {arg(name), item, national_item,
                            {area.data(), static_cast<std::uint32_t>(area.size())},
                            {count.data(), 8}, {&flags, 1}, {&status, 4}};
        // clang-format on
        generate(Args{args});
    }
};

void BM_NationalWholeResponse(benchmark::State& state) {
    NationalCaller c;
    measure(state, [&] {
        c.reset({});
        c.call("RECKONER-INTERFACE", {}, {}, 0);
        c.call("RI-OPERAND-1", arg(" 0000000012"), {}, 1);
        c.call("RI-OPERAND-2", arg(" 0000000030"), {}, 1);
        c.call("RI-OPERATION", arg("+"), {}, 0);
        c.call("RI-RESULT", arg(" 00000000000000000042"), {}, 1);
        c.call("RI-RESULT-MESSAGE", arg(kMessage), {}, 0);
        c.call("/RECKONER-INTERFACE", {}, {}, 0);
        benchmark::DoNotOptimize(c.area.data());
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * 219);
}
BENCHMARK(BM_NationalWholeResponse);

void national_piece(benchmark::State& state, const std::string& item, const std::string& national_item) {
    NationalCaller c;
    measure(state, [&] {
        c.reset({});
        // An empty string here means no item at all, passed as an empty Arg.
        c.call("RI-RESULT-MESSAGE", item.empty() ? Arg{} : arg(item),
               national_item.empty() ? Arg{} : arg(national_item), 0);
        benchmark::DoNotOptimize(c.area.data());
    });
}

BENCHMARK_CAPTURE(national_piece, lone_tag, "", "");
BENCHMARK_CAPTURE(national_piece, alphanumeric_128, kMessage, "");
BENCHMARK_CAPTURE(national_piece, alphanumeric_escaped_128, kEscaped, "");
BENCHMARK_CAPTURE(national_piece, alphanumeric_hex_128, kHex, "");
// The converted text is a temporary that lives until national_piece returns, and it is made before
// the counting starts.
BENCHMARK_CAPTURE(national_piece, national_128, "", national(kMessage));
BENCHMARK_CAPTURE(national_piece, national_escaped_128, "", national(kEscaped));
BENCHMARK_CAPTURE(national_piece, national_hex_128, "", national(kHex));

}  // namespace

BENCHMARK_MAIN();
