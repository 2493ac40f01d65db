#include "shared_state.h"

#include <thread>

namespace ostrakon {
namespace {

constexpr auto kAcquire = std::memory_order_acquire;
constexpr auto kRelease = std::memory_order_release;
constexpr auto kRelaxed = std::memory_order_relaxed;

// The word: held, held by a whole request; the count of holdings above.
constexpr std::uint64_t kHeld = 1, kWhole = 2, kOneHolding = 4;

constexpr std::uint64_t mark(bool whole) { return kHeld | (whole ? kWhole : 0); }

// Now and then a waiter gives up its processor, which the thread it waits
// for may need.
void wait_a_little(unsigned& spins) {
    if (++spins % 128 == 0) return std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

LibraryState SharedState::load() const {
    return {{line_.operand_1.load(kAcquire), line_.operand_2.load(kAcquire), line_.operation.load(kAcquire)},
            {line_.position.load(kAcquire), line_.return_code.load(kAcquire)}};
}

// Only the holder changes a held word: the marks go, the count goes up.
void SharedState::publish(std::uint64_t held, const LibraryState& state) {
    line_.operand_1.store(state.inputs.operand_1, kRelease);
    line_.operand_2.store(state.inputs.operand_2, kRelease);
    line_.operation.store(state.inputs.operation, kRelease);
    line_.position.store(state.writer.position, kRelease);
    line_.return_code.store(state.writer.return_code, kRelease);
    line_.word.store((held & ~mark(true)) + kOneHolding, kRelease);
}

std::optional<LibraryState> SharedState::consistent_read(std::uint64_t& seen) const {
    seen = line_.word.load(kAcquire);
    if ((seen & kHeld) != 0) return std::nullopt;
    const LibraryState state = load();
    if (line_.word.load(kAcquire) != seen) return std::nullopt;
    return state;
}

std::int32_t SharedState::settle(const RequestFields& fields, request::Response& response) {
    std::uint64_t seen = 0;
    const std::optional<LibraryState> before = consistent_read(seen);
    const bool whole = fields.accepted && fields.operand_1 && fields.operand_2 && fields.operation;
    if (whole || before) {
        LibraryState next = whole ? LibraryState{} : *before;
        const std::int32_t code = settle_request(next, fields, response);
        if (before == next) return code;
        if (whole) {
            if (const std::optional<std::uint64_t> held = hold(true)) publish(*held, next);
            return code;
        }
        // Held from the word read, the state is still the one settled on.
        if (!wanted_.load(kAcquire) && line_.word.compare_exchange_strong(seen, seen | kHeld, kAcquire, kRelaxed)) {
            publish(seen | kHeld, next);
            return code;
        }
    }
    const std::uint64_t held = *hold(false);
    LibraryState state = load();
    const std::int32_t code = settle_request(state, fields, response);
    publish(held, state);
    return code;
}

// The held word, or nothing for a whole request that found another whole
// one holding the state. While the call whose ticket is served wants the
// state, no other call begins a try to take it: the tries already begun
// are all that may come before it.
std::optional<std::uint64_t> SharedState::hold(bool whole) {
    std::uint64_t last_holder = 0, ticket = 0;
    bool served = false;
    const auto leave = [&](std::optional<std::uint64_t> held) {
        if (served) {
            wanted_.store(false, kRelaxed);
            served_ticket_.store(ticket + 1, kRelease);
        }
        return held;
    };
    for (unsigned taken = 0, spins = 0;; wait_a_little(spins)) {
        if (!served && taken == taken_before_ticket_) {
            ticket = next_ticket_.fetch_add(1, kRelaxed);
            while (served_ticket_.load(kAcquire) != ticket) wait_a_little(spins);
            wanted_.store(true, kRelaxed);
            served = true;
        }
        std::uint64_t word = line_.word.load(kAcquire);
        if ((word & kHeld) != 0) {
            if (whole && (word & kWhole) != 0) return leave(std::nullopt);
            taken += word != last_holder ? 1 : 0;
            last_holder = word;
        } else if (served || !wanted_.load(kAcquire)) {
            const std::uint64_t held = word | mark(whole);
            if (line_.word.compare_exchange_strong(word, held, kAcquire, kRelaxed)) return leave(held);
            ++taken;
        }
    }
}

}  // namespace ostrakon
