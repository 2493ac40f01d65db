// The exported entries called from many threads at once, through the public
// header only: every response must be the one its request asks for,
// whatever the other threads do meanwhile. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
