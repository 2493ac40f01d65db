// Internal to the native module: the library's lasting state as many
// threads share it, a sequence lock over two copies of LibraryState. One
// word, marked while a call holds the state and counting holdings, says
// which copy is the state as it stands: the one of the count's parity. A
// holder writes the other copy and publishes it by counting its holding,
// so the copy readers use is never
// written while they may read it, even while the state is held. Every word
// is atomic (stored with release, loaded with acquire), so a read of a copy
// that finds the count unchanged after it was consistent.
//
// A call that leaves the state as it is takes effect at such a read and
// writes nothing: it never waits, even for a holder that stalls. A request
// holds the state only to store what it settled before, unless another call
// held it in between. Waiting is bounded: a call that saw the state taken
// by others many times takes a ticket, and tickets are served in order. A
// waiter spins a little, then sleeps until the word changes (the futex of
// waiting.h), so a stalled holder delays the calls that change the state by
// as long as it stalls but costs no processor time.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "request/xml2calc.h"

namespace ostrakon {

// Where a test may stop a call: amid its read of a copy, and while it holds
// the state, just before it publishes. The library's calls stop nowhere.
struct NoPause {
    static void amid_read() {}
    static void holding() {}
};

template <class Pause>
class BasicSharedState {
public:
    // A call takes a ticket after others took the state this many times.
    constexpr explicit BasicSharedState(unsigned taken_before_ticket = 256)
        : taken_before_ticket_(taken_before_ticket) {}

    // Settles the request as settle_request() does on the state as it
    // stands, and returns the calculator's code.
    std::int32_t settle(const RequestFields& fields, request::Response& response);

    // Runs change(writer) on the writer's state while holding the state, and
    // returns what it returns.
    template <class Change>
    std::int32_t change_writer(Change change) {
        const std::uint64_t free = *hold(false, word_.load(std::memory_order_acquire));
        LibraryState state = read(free);
        const std::int32_t code = change(state.writer);
        publish(free, state);
        return code;
    }

    // Around fork(): the state is held before, so that no call is amid a
    // change, and let go after in the parent; in the child, where no other
    // thread is, it is made free and every ticket served.
    void hold_for_fork();
    void release_in_parent();
    void reset_in_child();

private:
    // LibraryState as words, each stored and loaded atomically; a state
    // never published, counted 0, is LibraryState{}.
    static constexpr std::size_t kWords = (sizeof(LibraryState) + 7) / 8;
    static_assert(std::is_trivially_copyable_v<LibraryState>);
    using Copy = std::atomic<std::uint64_t>[kWords];

    LibraryState read(std::uint64_t word) const;
    std::optional<std::uint64_t> hold(bool whole, std::uint64_t word);
    void publish(std::uint64_t free, const LibraryState& state);
    void wait_for_change(std::uint64_t seen, unsigned& spins);
    void wait_for_turn(std::uint64_t ticket);
    std::uint64_t loaded_word() const { return word_.load(std::memory_order_acquire); }

    alignas(64) std::atomic<std::uint64_t> word_{0};
    Copy copies_[2] = {};
    const unsigned taken_before_ticket_;
    alignas(64) std::atomic<std::uint64_t> next_ticket_{0}, served_ticket_{0};
    // The word the state was held from for a fork, known to the forking thread alone.
    std::uint64_t held_for_fork_ = 0;
};

using SharedState = BasicSharedState<NoPause>;
extern template class BasicSharedState<NoPause>;

}  // namespace ostrakon
