// Every entry that touches the lasting state, called through the module
// table from several threads at once in short rounds. Each call is stamped
// before and after, and each round's history must have a serial order in
// which every call comes after each call that returned before it began,
// and gets the answer it got, when the calls run in that order one at a
// time on a state of the checker's own: the search of Wing and Gong, which
// remembers the states it has tried for each set of calls placed. Run under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "native/module_table.h"
#include "request/xml2calc.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon {
namespace {

enum class Kind : std::uint8_t { request, xmlchk, reset, generate };

struct Call {
    Kind kind = Kind::request;
    // A request's document, or the writer's data item (none when empty).
    std::string text;
};

// What a call got: its return code and, for a request, the response; for
// XMLCHK_GENERATE, the output count and the status code.
struct Answer {
    std::int32_t code = 0;
    std::string bytes;
    bool operator==(const Answer&) const = default;
};

// Entries by the module convention: the library's, or the checker's own.
struct Entries {
    std::function<std::int32_t(Args)> xml2calc, xmlchk, reset, generate;
};

// Small enough that a whole response leaves no room for an element, so the
// output count shows the position either way.
constexpr std::uint32_t kWriterArea = 200;

Arg arg(const void* data, std::size_t size) { return {const_cast<void*>(data), static_cast<std::uint32_t>(size)}; }

Answer perform(const Entries& entries, const Call& call, std::string& buffer) {
    Answer answer;
    switch (call.kind) {
        case Kind::request: {
            call.text.copy(buffer.data(), call.text.size());
            auto length = static_cast<std::int32_t>(call.text.size());
            const Arg args[] = {arg(&length, 4), arg(buffer.data(), kExchangeBufferSize)};
            answer.code = entries.xml2calc(args);
            answer.bytes.assign(buffer.data(), static_cast<std::size_t>(length));
            break;
        }
        case Kind::xmlchk: answer.code = entries.xmlchk({}); break;
        case Kind::reset: answer.code = entries.reset({}); break;
        case Kind::generate: {
            unsigned char count[8] = {}, status[4] = {};
            const unsigned char options = 0;
            const Arg args[] = {arg("A", 1),
                                call.text.empty() ? Arg{} : arg(call.text.data(), call.text.size()),
                                arg(buffer.data(), kWriterArea),
                                arg(count, 8),
                                arg(&options, 1),
                                arg(status, 4)};
            answer.code = entries.generate(args);
            answer.bytes.assign(reinterpret_cast<const char*>(count), 8);
            answer.bytes.append(reinterpret_cast<const char*>(status), 4);
            break;
        }
    }
    return answer;
}

// Each thread looks the entries up with bindings of its own, as any caller does.
Entries library_entries() {
    ModuleBinding bindings[4];
    return {find_library_module("XML2CALC", bindings[0]), find_library_module("XMLCHK", bindings[1]),
            find_library_module("XMLCHK_RESET", bindings[2]), find_library_module("XMLCHK_GENERATE", bindings[3])};
}

// The sequential model: the same entries, one call at a time, on `state`.
Entries model_entries(LibraryState& state) {
    return {[&state](Args args) {
                XmlPullParser parser;
                return xml2calc_by_reference(parser, args, [&state](const RequestFields& f, request::Response& r) {
                    return settle_request(state, f, r);
                });
            },
            [&state](Args args) { return xmlchk::xmlchk_by_reference(state.writer, args); },
            [&state](Args args) { return xmlchk::reset_by_reference(state.writer, args); },
            [&state](Args args) { return xmlchk::generate_by_reference(state.writer, args); }};
}

// Random calls: requests whole, partial or rejected, on a few operand
// values so that many leave the state as it is; and the writer's entries,
// with data items that the multi-byte check judges 1, 2 and refused.
class CallMaker {
public:
    explicit CallMaker(std::uint32_t seed) : random_(seed) {}

    Call whole() { return {Kind::request, document({true, true, true}, false)}; }

    Call any() {
        switch (pick(10)) {
            case 0: return {Kind::xmlchk, {}};
            case 1: return {Kind::reset, {}};
            case 2: {
                static const char* const kItems[] = {"", "ab", "\xC3\xA9", "\xC0"};
                return {Kind::generate, kItems[pick(4)]};
            }
            case 3: return {Kind::request, document(some_fields(), true)};
            case 4:
            case 5:
            case 6: return {Kind::request, document(some_fields(), false)};
            default: return whole();
        }
    }

private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

    std::array<bool, 3> some_fields() {
        std::array<bool, 3> present{};
        for (bool& p : present) p = pick(2) == 0;
        return present;
    }

    std::string document(std::array<bool, 3> present, bool rejected) {
        static const char* const kOperands[] = {"0", "1", "-7", "2147483647", "-2147483648"};
        std::string d = "<RECKONER-INTERFACE>";
        if (present[0]) d += std::string("<RI-OPERAND-1>") + kOperands[pick(5)] + "</RI-OPERAND-1>";
        if (present[1]) d += std::string("<RI-OPERAND-2>") + kOperands[pick(5)] + "</RI-OPERAND-2>";
        if (present[2]) d += std::string("<RI-OPERATION>") + "+-*"[pick(3)] + "</RI-OPERATION>";
        // A rejected request keeps what it read before its fault.
        return d + (rejected ? "</X>" : "</RECKONER-INTERFACE>");
    }

    std::mt19937 random_;
};

// A call as it ran: stamps of a clock shared by all threads, taken before
// it began and after it returned.
struct Done {
    Call call;
    Answer answer;
    std::uint64_t began = 0, returned = 0;
};

struct StateHash {
    std::size_t operator()(const std::pair<std::uint64_t, LibraryState>& key) const {
        const LibraryState& s = key.second;
        std::size_t h = std::hash<std::uint64_t>{}(key.first);
        for (const std::uint64_t part :
             {std::uint64_t(std::uint32_t(s.inputs.operand_1)), std::uint64_t(std::uint32_t(s.inputs.operand_2)),
              std::uint64_t(std::uint8_t(s.inputs.operation)), s.writer.position,
              std::uint64_t(std::uint32_t(s.writer.return_code))}) {
            h = h * 1000003u ^ std::hash<std::uint64_t>{}(part);
        }
        return h;
    }
};

class Checker {
public:
    explicit Checker(const std::vector<Done>& history) : history_(history), buffer_(kExchangeBufferSize, '\0') {}

    bool serial_order_from(const LibraryState& state) { return search(0, state); }

private:
    // `placed` holds the calls already in the order. A call may come next
    // if no call still to place returned before it began.
    bool search(std::uint64_t placed, const LibraryState& state) {
        const std::uint64_t all =
            history_.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << history_.size()) - 1;
        if (placed == all) return true;
        if (!tried_.insert({placed, state}).second) return false;
        std::uint64_t first_return = UINT64_MAX;
        for (std::size_t i = 0; i < history_.size(); ++i) {
            if ((placed >> i & 1) == 0) first_return = std::min(first_return, history_[i].returned);
        }
        for (std::size_t i = 0; i < history_.size(); ++i) {
            if ((placed >> i & 1) != 0 || history_[i].began > first_return) continue;
            LibraryState next = state;
            if (perform(model_entries(next), history_[i].call, buffer_) != history_[i].answer) continue;
            if (search(placed | std::uint64_t{1} << i, next)) return true;
        }
        return false;
    }

    const std::vector<Done>& history_;
    std::string buffer_;
    std::unordered_set<std::pair<std::uint64_t, LibraryState>, StateHash> tried_;
};

std::string printable(const std::string& bytes) {
    std::string s;
    for (const char c : bytes) s += std::isprint(static_cast<unsigned char>(c)) ? c : '.';
    return s;
}

std::string describe(const std::vector<Done>& history) {
    std::ostringstream out;
    for (const Done& d : history) {
        out << "[" << d.began << ", " << d.returned << "] call " << int(d.call.kind) << " " << printable(d.call.text)
            << " -> " << d.answer.code << " " << printable(d.answer.bytes) << "\n";
    }
    return out.str();
}

// Threads that wait for each round, run their calls and stamp them.
class Rounds {
public:
    static constexpr int kThreads = 4;
    static constexpr int kCallsEach = 16;

    Rounds() {
        for (int t = 0; t < kThreads; ++t) workers_.emplace_back([this, t] { work(t); });
    }
    ~Rounds() {
        stop_ = true;
        round_.fetch_add(1, std::memory_order_release);
        for (std::thread& w : workers_) w.join();
    }

    // Runs the calls, kCallsEach for each thread, and returns them as they ran.
    std::vector<Done> run(std::vector<Done> calls) {
        calls_ = std::move(calls);
        const std::uint64_t round = round_.fetch_add(1, std::memory_order_release) + 1;
        while (finished_.load(std::memory_order_acquire) != round * kThreads) std::this_thread::yield();
        return std::move(calls_);
    }

private:
    void work(int t) {
        const Entries entries = library_entries();
        std::string buffer(kExchangeBufferSize, '\0');
        for (std::uint64_t seen = 0;;) {
            while (round_.load(std::memory_order_acquire) == seen) std::this_thread::yield();
            ++seen;
            if (stop_) return;
            for (int i = 0; i < kCallsEach; ++i) {
                Done& d = calls_[static_cast<std::size_t>(t * kCallsEach + i)];
                d.began = clock_.fetch_add(1, std::memory_order_acq_rel);
                d.answer = perform(entries, d.call, buffer);
                d.returned = clock_.fetch_add(1, std::memory_order_acq_rel);
            }
            finished_.fetch_add(1, std::memory_order_release);
        }
    }

    std::vector<Done> calls_;
    std::atomic<std::uint64_t> round_{0}, finished_{0}, clock_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

TEST(Linearizability, EveryRoundHasASerialOrder) {
    constexpr auto kFor = std::chrono::seconds(3);
    Rounds rounds;
    const Entries library = library_entries();
    std::string buffer(kExchangeBufferSize, '\0');
    int checked = 0;
    const auto until = std::chrono::steady_clock::now() + kFor;
    for (std::uint32_t seed = 1; std::chrono::steady_clock::now() < until; ++seed, ++checked) {
        CallMaker maker(seed);
        // A whole request makes the whole state: the round starts from a
        // state the checker knows.
        const Call setup = maker.whole();
        LibraryState start;
        ASSERT_EQ(perform(library, setup, buffer), perform(model_entries(start), setup, buffer));
        std::vector<Done> calls(Rounds::kThreads * Rounds::kCallsEach);
        for (Done& d : calls) d.call = maker.any();
        const std::vector<Done> history = rounds.run(std::move(calls));
        ASSERT_TRUE(Checker(history).serial_order_from(start)) << "seed " << seed << "\n" << describe(history);
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace ostrakon
