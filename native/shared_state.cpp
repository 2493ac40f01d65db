#include "shared_state.h"

#include <thread>

namespace ostrakon {
namespace {

constexpr auto kAcquire = std::memory_order_acquire;
constexpr auto kRelease = std::memory_order_release;

// The word: held, held by a whole request; the count of holdings above.
constexpr std::uint64_t kHeld = 1, kWhole = 2, kOneHolding = 4;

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
void SharedState::publish(std::uint64_t free, const LibraryState& state) {
    line_.operand_1.store(state.inputs.operand_1, kRelease);
    line_.operand_2.store(state.inputs.operand_2, kRelease);
    line_.operation.store(state.inputs.operation, kRelease);
    line_.position.store(state.writer.position, kRelease);
    line_.return_code.store(state.writer.return_code, kRelease);
    line_.word.store(free + kOneHolding, kRelease);
}

// A request is settled outside any holding: a whole one on nothing, any
// other on the state as read, which may be torn and counts only if the word
// was free and unchanged after it. If that read fails or the state changes,
// the request holds the state; one not whole settles again on what it holds
// unless it held it from the word it read.
std::int32_t SharedState::settle(const RequestFields& fields, request::Response& response) {
    const bool whole = fields.accepted && fields.operand_1 && fields.operand_2 && fields.operation;
    LibraryState next;
    std::int32_t code = whole ? settle_request(next, fields, response) : 0;
    const std::uint64_t seen = line_.word.load(kAcquire);
    const LibraryState before = load();
    if (!whole) {
        next = before;
        code = settle_request(next, fields, response);
    }
    if (next == before && (seen & kHeld) == 0 && line_.word.load(kAcquire) == seen) return code;
    const std::optional<std::uint64_t> free = hold(whole, seen);
    if (!free) return code;
    if (!whole && *free != seen) {
        next = load();
        code = settle_request(next, fields, response);
    }
    publish(*free, next);
    return code;
}

// Tries first from the word as the caller read it. Returns the free word the
// state was held from, or nothing for a whole request that found another
// whole one holding the state: it takes effect just before that one
// publishes, which leaves nothing of it. While a ticket is out, no other
// call begins a try to hold the state: the tries already begun are all that
// may come before the ticket's call.
std::optional<std::uint64_t> SharedState::hold(bool whole, std::uint64_t word) {
    const std::uint64_t first = word;
    std::optional<std::uint64_t> ticket, free;
    for (unsigned spins = 0;; wait_a_little(spins), word = line_.word.load(kAcquire)) {
        if (!ticket && (word - first) / kOneHolding >= taken_before_ticket_) {
            ticket = next_ticket_.fetch_add(1, std::memory_order_relaxed);
            while (served_ticket_.load(kAcquire) != *ticket) wait_a_little(spins);
            word = line_.word.load(kAcquire);
        }
        if (whole && (word & kWhole) != 0) break;
        const std::uint64_t held = word | kHeld | (whole ? kWhole : 0);
        if ((word & kHeld) == 0 && (ticket || served_ticket_.load(kAcquire) == next_ticket_.load(kAcquire)) &&
            line_.word.compare_exchange_strong(word, held, kAcquire, std::memory_order_relaxed)) {
            free = word;
            break;
        }
    }
    if (ticket) served_ticket_.store(*ticket + 1, kRelease);
    return free;
}

}  // namespace ostrakon
