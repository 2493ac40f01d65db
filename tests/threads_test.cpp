// The exported entries called from many threads at once, through the public
// header only: every response must be the one its request asks for,
// whatever the other threads do meanwhile. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "native/request_combiner.h"
#include "ostrakon/ostrakon.h"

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
           element("RI-RESULT", std::to_string(result)) +
           element("RI-RESULT-MESSAGE", "Completed successfully") + "</RECKONER-INTERFACE>";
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

// RECKONER on a record of the thread's own; returns the wrong answers.
int reckon(int times, std::int32_t a, std::int32_t b) {
    int wrong = 0;
    for (int i = 0; i < times; ++i) {
        std::uint8_t record[OSTRAKON_RECORD_SIZE] = {};
        std::memcpy(record + OSTRAKON_RI_OPERAND_1, &a, 4);
        std::memcpy(record + OSTRAKON_RI_OPERAND_2, &b, 4);
        record[OSTRAKON_RI_OPERATION] = '*';
        std::int64_t result = 0;
        const std::int32_t code = RECKONER(record);
        std::memcpy(&result, record + OSTRAKON_RI_RESULT, 8);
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
                wrong[static_cast<std::size_t>(t)] = send(request(a, op, b), response(a, op, b, result), kRequestsEach);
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

}  // namespace

namespace ostrakon {
namespace {

// One request through a combiner of the test's own.
std::string answer(RequestCombiner& combiner, LibraryState& state, std::mutex& lock, const std::string& text) {
    XmlPullParser parser;
    const auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
    text.copy(buffer.get(), text.size());
    auto length = static_cast<std::int32_t>(text.size());
    xml2calc_serialised(parser, length, buffer.get(), [&](const RequestFields& fields, request::Response& response) {
        return combiner.settle(state, lock, fields, response);
    });
    return {buffer.get(), static_cast<std::size_t>(length)};
}

// Two requests posted while the lock is held are settled together by
// whichever takes it first, in either order. Each response shows the record
// as its own settling left it; the writer's position is the one the later
// leaves, and its return-code word the accepted request's check, though the
// rejected one (which runs no check) may come last.
TEST(Threads, PostedRequestsLeaveTheWriterAsServedOneAtATime) {
    for (int round = 0; round < 10; ++round) {
        LibraryState state;
        state.writer.return_code = kRtsMbcsRefused;
        std::mutex lock;
        RequestCombiner combiner;
        std::string accepted, rejected;
        lock.lock();
        std::thread first([&] { accepted = answer(combiner, state, lock, "<R><RI-OPERAND-1>5</RI-OPERAND-1></R>"); });
        std::thread second([&] { rejected = answer(combiner, state, lock, "<R><RI-OPERAND-2>-77</RI-OPERAND-2>"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lock.unlock();
        first.join();
        second.join();
        EXPECT_EQ(rejected, "<RECKONER-INTERFACE>");
        const bool rejected_first = accepted == response(5, ' ', -77, 0);
        if (!rejected_first) {
            EXPECT_EQ(accepted, response(5, ' ', 0, 0));
        }
        EXPECT_EQ(state.writer.position, rejected_first ? accepted.size() : rejected.size());
        EXPECT_EQ(state.writer.return_code, 1);
        EXPECT_EQ(state.inputs.operand_1, 5);
        EXPECT_EQ(state.inputs.operand_2, -77);
    }
}

}  // namespace
}  // namespace ostrakon
