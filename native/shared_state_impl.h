// Internal header of native/: the members of BasicSharedState, for
// shared_state.cpp and for the tests that stop a call amid its read.
#pragma once

#include <thread>

#include "shared_state.h"
#include "waiting.h"

namespace ostrakon {
namespace shared_state {

constexpr auto kAcquire = std::memory_order_acquire;
constexpr auto kRelease = std::memory_order_release;
constexpr auto kRelaxed = std::memory_order_relaxed;

// The word: held; held by a whole request; held by a whole request before
// which another whole one took effect, so that the copy is no longer the
// state; a thread sleeps until the word changes. The count of holdings is
// above the marks.
constexpr std::uint64_t kHeld = 1, kWhole = 2, kSuperseded = 4, kSleepers = 8;
constexpr unsigned kCountShift = 4;
constexpr std::uint64_t count(std::uint64_t word) { return word >> kCountShift; }

// A waiter spins this many times, giving up its processor now and then,
// which the thread it waits for may need, before it sleeps.
constexpr unsigned kSpinsBeforeSleep = 512;
constexpr unsigned kSpinsBetweenYields = 128;

inline void spin(unsigned spins) {
    if (spins % kSpinsBetweenYields == 0) return std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace shared_state

template <class Pause>
LibraryState BasicSharedState<Pause>::read(std::uint64_t word) const {
    using namespace shared_state;
    LibraryState state;
    if (count(word) == 0) return state;
    const Copy& copy = copies_[count(word) % 2];
    std::uint64_t words[kWords];
    words[0] = copy[0].load(kAcquire);
    Pause::amid_read();
    for (std::size_t i = 1; i < kWords; ++i) words[i] = copy[i].load(kAcquire);
    std::memcpy(&state, words, sizeof state);
    return state;
}

// Only the holder changes a held word, but for the marks others add: the
// marks go, the count goes up. A sleeper that marks the word between its
// load here and the store is woken by the end of its sleep alone.
template <class Pause>
void BasicSharedState<Pause>::publish(std::uint64_t free, const LibraryState& state) {
    using namespace shared_state;
    Pause::holding();
    const std::uint64_t next = (count(free) + 1) << kCountShift;
    std::uint64_t words[kWords] = {};
    std::memcpy(words, &state, sizeof state);
    Copy& copy = copies_[count(next) % 2];
    for (std::size_t i = 0; i < kWords; ++i) copy[i].store(words[i], kRelease);
    const bool sleepers = (word_.load(kRelaxed) & kSleepers) != 0;
    word_.store(next, kRelease);
    if (sleepers) wake_all(word_);
}

// A request is settled outside any holding: a whole one on nothing, any
// other on the state as read, which may be torn and counts only if the
// count is unchanged after it and no whole request took effect meanwhile.
// If that read fails or the state changes, the request holds the state; one
// not whole settles again on what it holds unless nothing was published
// since its read.
template <class Pause>
std::int32_t BasicSharedState<Pause>::settle(const RequestFields& fields, request::Response& response) {
    using namespace shared_state;
    const bool whole = fields.accepted && fields.operand_1 && fields.operand_2 && fields.operation;
    LibraryState next;
    std::int32_t code = whole ? settle_request(next, fields, response) : 0;
    const std::uint64_t seen = loaded_word();
    const LibraryState before = read(seen);
    if (!whole) {
        next = before;
        code = settle_request(next, fields, response);
    }
    const std::uint64_t after = loaded_word();
    if (next == before && count(after) == count(seen) && ((seen | after) & kSuperseded) == 0) return code;
    const std::optional<std::uint64_t> free = hold(whole, seen);
    if (!free) return code;
    if (!whole && count(*free) != count(seen)) {
        next = read(*free);
        code = settle_request(next, fields, response);
    }
    publish(*free, next);
    return code;
}

// Tries first from the word as the caller read it. Returns the free word the
// state was held from, or nothing for a whole request that found another
// whole one holding the state: it takes effect then, marking the word, and
// the other's publishing leaves nothing of it. While a ticket is out, no
// other call begins a try to hold the state: the tries already begun are
// all that may come before the ticket's call.
template <class Pause>
std::optional<std::uint64_t> BasicSharedState<Pause>::hold(bool whole, std::uint64_t word) {
    using namespace shared_state;
    const std::uint64_t first = count(word);
    std::optional<std::uint64_t> ticket, free;
    for (unsigned spins = 0;; word = loaded_word()) {
        if (!ticket && count(word) - first >= taken_before_ticket_) {
            ticket = next_ticket_.fetch_add(1, kRelaxed);
            wait_for_turn(*ticket);
            word = loaded_word();
        }
        if (whole && (word & kWhole) != 0) {
            if ((word & kSuperseded) != 0 || word_.compare_exchange_strong(word, word | kSuperseded, kRelaxed)) break;
            continue;
        }
        const std::uint64_t held = word | kHeld | (whole ? kWhole : 0);
        if ((word & kHeld) == 0 && (ticket || served_ticket_.load(kAcquire) == next_ticket_.load(kAcquire)) &&
            word_.compare_exchange_strong(word, held, kAcquire, kRelaxed)) {
            free = word;
            break;
        }
        wait_for_change(word, spins);
    }
    if (ticket) {
        served_ticket_.store(*ticket + 1, kRelease);
        wake_all(served_ticket_);
    }
    return free;
}

// Spins a while, then marks the word, so that its next publishing wakes
// this thread, and sleeps until it changes.
template <class Pause>
void BasicSharedState<Pause>::wait_for_change(std::uint64_t seen, unsigned& spins) {
    using namespace shared_state;
    if (++spins < kSpinsBeforeSleep) return spin(spins);
    if ((seen & kSleepers) == 0 && !word_.compare_exchange_strong(seen, seen | kSleepers, kRelaxed)) return;
    sleep_while(word_, seen | kSleepers);
}

template <class Pause>
void BasicSharedState<Pause>::wait_for_turn(std::uint64_t ticket) {
    using namespace shared_state;
    for (unsigned spins = 0;;) {
        const std::uint64_t served = served_ticket_.load(kAcquire);
        if (served == ticket) return;
        if (++spins < kSpinsBeforeSleep) {
            spin(spins);
        } else {
            sleep_while(served_ticket_, served);
        }
    }
}

template <class Pause>
void BasicSharedState<Pause>::hold_for_fork() {
    held_for_fork_ = *hold(false, loaded_word());
}

template <class Pause>
void BasicSharedState<Pause>::release_in_parent() {
    publish(held_for_fork_, read(held_for_fork_));
}

template <class Pause>
void BasicSharedState<Pause>::reset_in_child() {
    next_ticket_.store(served_ticket_.load(shared_state::kRelaxed), shared_state::kRelaxed);
    publish(held_for_fork_, read(held_for_fork_));
}

}  // namespace ostrakon
