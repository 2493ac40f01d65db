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
void SharedState::publish(std::uint64_t free, const LibraryState& state) {
    line_.operand_1.store(state.inputs.operand_1, kRelease);
    line_.operand_2.store(state.inputs.operand_2, kRelease);
    line_.operation.store(state.inputs.operation, kRelease);
    line_.position.store(state.writer.position, kRelease);
    line_.return_code.store(state.writer.return_code, kRelease);
    line_.word.store(free + kOneHolding, kRelease);
}

bool SharedState::ticket_out() const { return served_ticket_.load(kAcquire) != next_ticket_.load(kAcquire); }

std::int32_t SharedState::settle(const RequestFields& fields, request::Response& response) {
    const bool whole = fields.accepted && fields.operand_1 && fields.operand_2 && fields.operation;
    LibraryState next;
    std::int32_t code = whole ? settle_request(next, fields, response) : 0;
    std::uint64_t seen = line_.word.load(kAcquire);
    const LibraryState before = load();
    if ((seen & kHeld) == 0 && line_.word.load(kAcquire) == seen) {
        if (!whole) code = settle_request(next = before, fields, response);
        if (next == before) return code;
        // Held from the word read, the state is still the one settled on.
        if (!ticket_out() && line_.word.compare_exchange_strong(seen, seen | mark(whole), kAcquire, kRelaxed)) {
            publish(seen, next);
            return code;
        }
    }
    const std::optional<std::uint64_t> free = hold(whole);
    if (!free) return code;
    if (!whole) code = settle_request(next = load(), fields, response);
    publish(*free, next);
    return code;
}

// The free word the state was held from, or nothing for a whole request
// that found another whole one holding the state. While a ticket is out, no
// other call begins a try to hold the state: the tries already begun are
// all that may come before the ticket's call.
std::optional<std::uint64_t> SharedState::hold(bool whole) {
    std::uint64_t last = 0, ticket = 0;
    bool served = false;
    std::optional<std::uint64_t> free;
    for (unsigned changes = 0, spins = 0; !free; wait_a_little(spins)) {
        if (!served && changes == changes_before_ticket_) {
            ticket = next_ticket_.fetch_add(1, kRelaxed);
            while (served_ticket_.load(kAcquire) != ticket) wait_a_little(spins);
            served = true;
        }
        std::uint64_t word = line_.word.load(kAcquire);
        changes += word != last ? 1 : 0;
        last = word;
        if (whole && (word & kWhole) != 0) break;
        if ((word & kHeld) == 0 && (served || !ticket_out()) &&
            line_.word.compare_exchange_strong(word, word | mark(whole), kAcquire, kRelaxed))
            free = word;
    }
    if (served) served_ticket_.store(ticket + 1, kRelease);
    return free;
}

}  // namespace ostrakon
