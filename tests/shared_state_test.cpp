// The shared state with calls stopped where the test chooses: amid a read
// of the state, or holding it, as a thread the system deschedules or a
// debugger stops would be. Each interleaving is forced, not waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#include <time.h>
#endif

#include "request_cases.h"
#include "shared_state_calls.h"
#include "shared_state_impl.h"

namespace ostrakon {
namespace {

using testing::answer;
using testing::request;
using testing::response;

// A place where one call of a thread stops until the test lets it go.
class Stop {
public:
    void here() {
        reached_ = true;
        while (!go_) std::this_thread::yield();
    }
    void wait_until_reached() const {
        while (!reached_) std::this_thread::yield();
    }
    void let_go() { go_ = true; }

private:
    std::atomic<bool> reached_{false}, go_{false};
};

// Stops the next read, or the next holding, of the thread that sets it.
struct TestPause {
    static inline thread_local Stop* amid_read_stop = nullptr;
    static inline thread_local Stop* holding_stop = nullptr;

    static void amid_read() {
        if (Stop* stop = std::exchange(amid_read_stop, nullptr)) stop->here();
    }
    static void holding() {
        if (Stop* stop = std::exchange(holding_stop, nullptr)) stop->here();
    }
};

using PausedState = BasicSharedState<TestPause>;

std::string whole(int a, char op, int b) { return request(std::to_string(a), std::string(1, op), std::to_string(b)); }

std::string completed(int a, char op, int b, long long result) {
    return response(std::to_string(a), op, std::to_string(b), std::to_string(result));
}

// Operand 1 set to 1, the value it has when the test starts: on the state
// (1, 2, +) it changes nothing.
const std::string kFirstOperandOne = request(testing::element("RI-OPERAND-1", "1"));

void expect_served_one_of(const std::string& got, const std::set<std::string>& served_in_some_order) {
    EXPECT_TRUE(served_in_some_order.count(got)) << got;
}

// The state (1, 2, +), and a call of its own thread stopped where the test
// chose until the test lets it go.
class PausedSharedState : public ::testing::Test {
protected:
    PausedSharedState() { answer(shared, whole(1, '+', 2)); }

    // Starts call(stop) on the stopped thread and returns once it reached the stop.
    template <class Call>
    void start_stopped(Call call) {
        stopped_ = std::thread([this, call] { call(stop_); });
        stop_.wait_until_reached();
    }
    void let_go() {
        stop_.let_go();
        stopped_.join();
    }

    PausedState shared;

private:
    Stop stop_;
    std::thread stopped_;
};

// A reader stopped after the first word of its copy, while two requests
// publish: the second writes the copy the reader is reading. What it read
// is torn, the first word of one state and the rest of another, and only
// its check of the word after the read tells. Its answer must be that of
// a state that was.
TEST_F(PausedSharedState, AReaderThatReadAStateTornByTwoPublishingsReadsAgain) {
    std::string got;
    start_stopped([&](Stop& stop) {
        TestPause::amid_read_stop = &stop;
        got = answer(shared, kFirstOperandOne);
    });
    answer(shared, whole(3, '-', 4));
    // Its response as long as the torn state's would be: that state
    // changes nothing for the reader, so the answer shows it.
    answer(shared, whole(3, '*', 3));
    let_go();
    expect_served_one_of(got, {completed(1, '+', 2, 3), completed(1, '-', 4, -3), completed(1, '*', 3, 3)});
}

// A whole request holding the state stops before it publishes; a second
// whole one comes, takes effect before it and returns. A call that would
// change nothing on the state before both, started after the second
// returned, must not answer from that state: the copy is no longer the
// state, so it waits for the holder.
TEST_F(PausedSharedState, ACallAfterAWholeRequestThatTookEffectSeesItOrTheHoldersState) {
    start_stopped([&](Stop& stop) {
        TestPause::holding_stop = &stop;
        answer(shared, whole(3, '-', 4));
    });
    EXPECT_EQ(answer(shared, whole(5, '*', 6)), completed(5, '*', 6, 30));
    std::string got;
    std::thread caller([&] { got = answer(shared, kFirstOperandOne); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    let_go();
    caller.join();
    expect_served_one_of(got, {completed(1, '-', 4, -3), completed(1, '*', 6, 6)});
}

// A writer entry holding the state stops, as a thread descheduled or in a
// debugger would: calls that change nothing are still answered, from the
// state before it, while it stays stopped.
TEST_F(PausedSharedState, CallsThatChangeNothingDoNotWaitForAStalledHolder) {
    start_stopped([&](Stop& stop) {
        shared.change_writer([&](xmlchk::WriterState& writer) {
            stop.here();
            writer.position = 0;
            return 0;
        });
    });
    std::atomic<int> answered{0};
    std::thread caller([&] {
        for (int call = 0; call < 3; ++call) answered += answer(shared, kFirstOperandOne) == completed(1, '+', 2, 3);
    });
    for (int waits = 0; waits < 1000 && answered < 3; ++waits) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int answered_while_stalled = answered;
    let_go();
    caller.join();
    EXPECT_EQ(answered_while_stalled, 3);
}

#if defined(__linux__)
std::chrono::nanoseconds processor_time(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Calls that change the state wait for a stalled holder, as they must; they
// sleep while they wait, rather than spin on a processor.
TEST_F(PausedSharedState, CallsWaitingForAStalledHolderSleep) {
    start_stopped([&](Stop& stop) {
        shared.change_writer([&](xmlchk::WriterState&) {
            stop.here();
            return 0;
        });
    });
    std::atomic<clockid_t> waiter_clock{};
    std::atomic<bool> clock_known{false};
    std::thread waiter([&] {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        waiter_clock = clock;
        clock_known = true;
        answer(shared, whole(3, '-', 4));
    });
    while (!clock_known) std::this_thread::yield();
    // Long past any spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto before = processor_time(waiter_clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto spent = processor_time(waiter_clock) - before;
    let_go();
    waiter.join();
    EXPECT_LT(spent, std::chrono::milliseconds(30)) << "the waiter ran " << spent.count() << " ns of 300 ms";
}
#endif

}  // namespace
}  // namespace ostrakon
