// Internal to the native module: the library's lasting state as many threads
// share it, a sequence lock.
// One word, marked while a call holds the state and counting holdings,
// shares a line with the state's fields, all atomic (stored with release,
// loaded with acquire), so a read that finds the word free and unchanged
// after it was consistent. A call that leaves the state as it is takes
// effect at such a read and writes nothing. A request holds the state only
// to store what it settled before, unless another call held it in between.
// Waiting is bounded: a call that saw the state taken by others many times
// takes a ticket, and tickets are served in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "request/xml2calc.h"

namespace ostrakon {

class SharedState {
public:
    // A call takes a ticket after others took the state this many times.
    constexpr explicit SharedState(unsigned taken_before_ticket = 256) : taken_before_ticket_(taken_before_ticket) {}

    // Settles the request as settle_request() does on the state as it
    // stands, and returns the calculator's code.
    std::int32_t settle(const RequestFields& fields, request::Response& response);

    // Runs change(writer) on the writer's state while holding the state, and
    // returns what it returns.
    template <class Change>
    std::int32_t change_writer(Change change) {
        const std::uint64_t free = *hold(false, line_.word.load(std::memory_order_acquire));
        LibraryState state = load();
        const std::int32_t code = change(state.writer);
        publish(free, state);
        return code;
    }

private:
    LibraryState load() const;
    std::optional<std::uint64_t> hold(bool whole, std::uint64_t word);
    void publish(std::uint64_t free, const LibraryState& state);

    struct alignas(64) Line {
        std::atomic<std::uint64_t> word{0}, position{0};
        std::atomic<std::int32_t> operand_1{0}, operand_2{0}, return_code{0};
        std::atomic<char> operation{' '};
    } line_;
    const unsigned taken_before_ticket_;
    alignas(64) std::atomic<std::uint64_t> next_ticket_{0}, served_ticket_{0};
};

}  // namespace ostrakon
