// The exported entries called from many threads at once, through the public
// header only: every response must be the one its request asks for,
// whatever the other threads do meanwhile. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ostrakon/ostrakon.h"
#include "runtime/unicode.h"
#include "shared_state.h"
#include "shared_state_calls.h"

namespace {

std::string element(const std::string& name, const std::string& content) {
    return "<" + name + ">" + content + "</" + name + ">";
}

std::string request(int a, char op, int b) {
    return "<RECKONER-INTERFACE>" + element("RI-OPERAND-1", std::to_string(a)) +
           element("RI-OPERAND-2", std::to_string(b)) + element("RI-OPERATION", std::string(1, op)) +
           "</RECKONER-INTERFACE>";
}

std::string response(int a, char op, int b, std::int64_t result) {
    return "<RECKONER-INTERFACE>" + element("RI-OPERAND-1", std::to_string(a)) +
           element("RI-OPERAND-2", std::to_string(b)) + element("RI-OPERATION", std::string(1, op)) +
           element("RI-RESULT", std::to_string(result)) + element("RI-RESULT-MESSAGE", "Completed successfully") +
           "</RECKONER-INTERFACE>";
}

// Sends the request `times` times; returns how many answers were not the
// expected response.
int send(const std::string& text, const std::string& expected, int times) {
    const auto buffer = std::make_unique<char[]>(OSTRAKON_EXCHANGE_BUFFER_SIZE);
    int wrong = 0;
    for (int i = 0; i < times; ++i) {
        std::memcpy(buffer.get(), text.data(), text.size());
        auto length = static_cast<std::int32_t>(text.size());
        XML2CALC(&length, buffer.get());
        if (length < 0 || std::string(buffer.get(), static_cast<std::size_t>(length)) != expected) ++wrong;
    }
    return wrong;
}

// Calls XMLCHK_RESET until told to stop.
class Resetter {
public:
    Resetter()
        : thread_([this] {
              while (!stop_.load(std::memory_order_relaxed)) XMLCHK_RESET();
          }) {}
    ~Resetter() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(Threads, ResetOnAnotherThreadLeavesEveryResponseWhole) {
    const Resetter resetter;
    EXPECT_EQ(send(request(12, '+', 30), response(12, '+', 30, 42), 200000), 0);
}

// The record's binary fields are little-endian on every machine.
void store_le32(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int64_t load_le64(const std::uint8_t* at) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{at[i]} << (8 * i);
    return static_cast<std::int64_t>(bits);
}

// RECKONER on a record of the thread's own; returns the wrong answers.
int reckon(int times, std::int32_t a, std::int32_t b) {
    int wrong = 0;
    for (int i = 0; i < times; ++i) {
        std::uint8_t record[OSTRAKON_RECORD_SIZE] = {};
        store_le32(record + OSTRAKON_RI_OPERAND_1, a);
        store_le32(record + OSTRAKON_RI_OPERAND_2, b);
        record[OSTRAKON_RI_OPERATION] = '*';
        const std::int32_t code = RECKONER(record);
        const std::int64_t result = load_le64(record + OSTRAKON_RI_RESULT);
        if (code != OSTRAKON_COMPLETED || result != std::int64_t{a} * b) ++wrong;
    }
    return wrong;
}

TEST(Threads, SixteenRequestThreadsBesideTheOtherEntries) {
    constexpr int kRequestThreads = 16;
    constexpr int kRequestsEach = 4000;
    std::vector<int> wrong(kRequestThreads + 2, 0);
    {
        const Resetter resetter;
        std::vector<std::thread> threads;
        for (int t = 0; t < kRequestThreads; ++t) {
            threads.emplace_back([t, &wrong] {
                const int a = 1000 + t;
                const int b = -t;
                const char op = "+-*"[t % 3];
                const std::int64_t result = op == '+' ? a + b : op == '-' ? a - b : std::int64_t{a} * b;
                wrong[static_cast<std::size_t>(t)] =
                    send(request(a, op, b), response(a, op, b, result), kRequestsEach);
            });
        }
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([t, &wrong] {
                wrong[static_cast<std::size_t>(kRequestThreads + t)] = reckon(kRequestsEach * 4, 40000 + t, -50000);
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    for (std::size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

#if !defined(_WIN32)
// Waits up to ten seconds for the child; true when it exited with status 0.
bool exited_well(pid_t child) {
    int status = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

// A host that forks while other threads call, as a scripting language's
// pool of processes does: whatever the state was doing at the fork, the
// child is its only thread, and its call must be answered at once.
TEST(Threads, AChildForkedBesideCallingThreadsIsAnsweredAndExits) {
    EXPECT_EQ(send(request(1, '+', 1), response(1, '+', 1, 2), 1), 0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([t, &stop] {
            while (!stop) send(request(t, '*', 3), response(t, '*', 3, 3 * t), 1);
        });
    }
    const Resetter resetter;
    // The child allocates nothing: a sanitizer's allocator may be left locked by another thread.
    const std::string text = request(12, '+', 30), expected = response(12, '+', 30, 42);
    const auto buffer = std::make_unique<char[]>(OSTRAKON_EXCHANGE_BUFFER_SIZE);
    int forks = 0;
    for (bool well = true; well && forks < 40; ++forks) {
        const pid_t child = fork();
        if (child == 0) {
            std::memcpy(buffer.get(), text.data(), text.size());
            auto length = static_cast<std::int32_t>(text.size());
            XML2CALC(&length, buffer.get());
            const bool right = static_cast<std::size_t>(length) == expected.size() &&
                               std::memcmp(buffer.get(), expected.data(), expected.size()) == 0;
            _exit(right ? 0 : 1);
        }
        well = child > 0 && exited_well(child);
        EXPECT_TRUE(well) << "fork " << forks;
    }
    stop = true;
    for (std::thread& caller : callers) caller.join();
}
#endif

}  // namespace

namespace ostrakon {
namespace {

using testing::answer;
using testing::set_writer;
using testing::writer_of;

// A request that sets all three inputs makes the whole state from its own
// fields; any other reads what the one before left.
TEST(SharedState, ARequestLeavesTheWriterAsServedAlone) {
    SharedState shared;
    set_writer(shared, {999, kRtsMbcsRefused});
    const std::string full = answer(shared, ::request(12, '+', 30));
    EXPECT_EQ(full, response(12, '+', 30, 42));
    EXPECT_EQ(writer_of(shared).position, full.size());
    EXPECT_EQ(writer_of(shared).return_code, 1);

    set_writer(shared, {999, kRtsMbcsRefused});
    EXPECT_EQ(answer(shared, "<R><RI-OPERAND-2>-7</RI-OPERAND-2>"), "<RECKONER-INTERFACE>");
    EXPECT_EQ(writer_of(shared).position, 20u);
    EXPECT_EQ(writer_of(shared).return_code, kRtsMbcsRefused);
    EXPECT_EQ(answer(shared, "<R><RI-OPERATION>*</RI-OPERATION></R>"), response(12, '*', -7, -84));
}

// A writer entry holds the state while a request waits: the request is
// served after the entry, whose change its response and the writer's state
// then show no trace of or keep, as a call served after it would.
TEST(SharedState, ARequestWaitsWhileAWriterEntryHoldsTheState) {
    const std::string partial = "<R><RI-OPERAND-2>5</RI-OPERAND-2></R>";
    const std::string rejected = "<R><RI-OPERAND-1>7</RI-OPERAND-1></X>";
    struct Case {
        const std::string& request;
        std::string response;
        xmlchk::WriterState writer_after;
    };
    const std::string whole = ::request(12, '*', 30);
    const Case cases[] = {
        {whole, response(12, '*', 30, 360), {response(12, '*', 30, 360).size(), 1}},
        {partial, response(1, '+', 5, 6), {response(1, '+', 5, 6).size(), 1}},
        // A rejected request runs no multi-byte check: the entry's return
        // code stays.
        {rejected, "<RECKONER-INTERFACE>", {20, kRtsMbcsRefused}},
    };
    for (const Case& c : cases) {
        SharedState shared;
        answer(shared, ::request(1, '+', 2));
        std::atomic<bool> holding{false}, let_go{false}, answered{false};
        std::thread entry([&] {
            shared.change_writer([&](xmlchk::WriterState& writer) {
                holding = true;
                while (!let_go) std::this_thread::yield();
                writer.position += 1000;
                writer.return_code = kRtsMbcsRefused;
                return 0;
            });
        });
        while (!holding) std::this_thread::yield();
        std::string got;
        std::thread caller([&] {
            got = answer(shared, c.request);
            answered = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(answered) << c.request;
        let_go = true;
        entry.join();
        caller.join();
        EXPECT_EQ(got, c.response);
        EXPECT_EQ(writer_of(shared), c.writer_after) << c.request;
    }
}

// With tickets after one holding by others: of two writer entries that wait
// while a third holds the state, the one that does not get it next takes a
// ticket. A call that comes while that ticket is out must not take the
// state before it, however the two race for it. Each entry stays in the
// state until the test lets its place go.
TEST(SharedState, ACallThatCameWhileATicketIsOutIsServedAfterIt) {
    for (int round = 0; round < 8; ++round) {
        SharedState shared(1);
        std::atomic<int> holdings{0};
        std::atomic<bool> let_go[4] = {};
        char order[4] = {};
        auto entry = [&](char name) {
            shared.change_writer([&, name](xmlchk::WriterState&) {
                const int place = holdings.fetch_add(1);
                order[place] = name;
                while (!let_go[place]) std::this_thread::yield();
                return 0;
            });
        };
        auto wait_for = [&](int count) {
            while (holdings < count) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
        std::vector<std::thread> threads;
        threads.emplace_back(entry, 'A');
        wait_for(1);
        threads.emplace_back(entry, 'B');
        threads.emplace_back(entry, 'C');
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        let_go[0] = true;
        wait_for(2);
        threads.emplace_back(entry, 'D');
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int place = 1; place < 4; ++place) let_go[place] = true;
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(order[3], 'D') << "round " << round << ": " << std::string(order, 4);
    }
}

// The operand in a response: the number after its start tag.
std::int64_t operand_in(const std::string& text, const std::string& name) {
    const std::string start = "<" + name + ">";
    return std::stoll(text.substr(text.find(start) + start.size()));
}

// Each of two threads owns one operand and sets it alone, to 1, 2, 3, ...;
// two more send whole requests with both operands -1, each its own
// operation, another rejected requests, the last changes the writer. An update lost or a state read
// while it changed shows as a thread seeing the other's operand go back.
// Once with tickets taken only after long waits, once with every call that
// holds the state taking one.
void lose_no_update(SharedState& shared) {
    constexpr int kRequests = 20000;
    std::atomic<bool> stop{false};
    std::atomic<int> backwards{0};
    auto owner = [&](const std::string& mine, const std::string& other) {
        std::int64_t latest_other = 0;
        for (int i = 1; i <= kRequests; ++i) {
            const std::string text = answer(shared, "<R>" + element(mine, std::to_string(i)) + "</R>");
            if (operand_in(text, mine) != i) ++backwards;
            const std::int64_t seen = operand_in(text, other);
            if (seen == -1) continue;
            if (seen < latest_other) ++backwards;
            latest_other = seen;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(owner, "RI-OPERAND-1", "RI-OPERAND-2");
    threads.emplace_back(owner, "RI-OPERAND-2", "RI-OPERAND-1");
    for (const char operation : {'+', '*'}) {
        threads.emplace_back([&, operation] {
            while (!stop) answer(shared, ::request(-1, operation, -1));
        });
    }
    threads.emplace_back([&] {
        while (!stop) answer(shared, "<R><X>");
    });
    int changes = 0;
    threads.emplace_back([&] {
        while (!stop) {
            shared.change_writer([&](xmlchk::WriterState& writer) {
                writer.position = 0;
                return ++changes;
            });
        }
    });
    threads[0].join();
    threads[1].join();
    stop = true;
    for (std::size_t t = 2; t < threads.size(); ++t) threads[t].join();
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(changes, 0);
}

TEST(SharedState, ManyThreadsLoseNoUpdate) {
    SharedState shared;
    lose_no_update(shared);
}

TEST(SharedState, ManyThreadsLoseNoUpdateInTurn) {
    SharedState in_turn(0);
    lose_no_update(in_turn);
}

}  // namespace
}  // namespace ostrakon
