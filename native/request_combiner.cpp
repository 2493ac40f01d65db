#include "native/request_combiner.h"

#include <bit>
#include <thread>

namespace ostrakon {
namespace {

// A spinning waiter tries the lock this often, and after this many tries
// gives up its processor at each further one, in case the holder waits for it.
constexpr unsigned kSpinsPerTry = 32;
constexpr unsigned kTriesBeforeYielding = 64;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Threads start their search for a free slot at different slots: their
// stacks lie apart, and the multiplication carries every bit of the stack's
// page number into the product's upper half, which picks the slot.
std::uint32_t first_slot_of_this_thread(std::uint32_t slots) {
    const std::uint32_t marker = 0;
    const auto page = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&marker) >> 12);
    return ((page * 2654435769u) >> 16) % slots;
}

}  // namespace

std::int32_t RequestCombiner::settle(LibraryState& state, std::mutex& lock, const RequestFields& fields,
                                     request::Response& response) {
    if (lock.try_lock()) {
        const std::int32_t code = settle_request(state, fields, response);
        settle_posted(state);
        lock.unlock();
        return code;
    }
    Slot& slot = claim_slot();
    slot.fields = fields;
    post(slot);
    wait_until_settled(state, lock, slot);
    const RecordInputs inputs = slot.inputs;
    slot.stage.store(kFree, std::memory_order_release);
    // The lasting writer state took this request's effect when it was
    // settled; the same inputs give the same response again.
    xmlchk::WriterState settled_already;
    return prepare_answer(inputs, fields.accepted, settled_already, response);
}

// Every slot taken means more waiters than slots: after each round of them
// this thread gives up its processor.
RequestCombiner::Slot& RequestCombiner::claim_slot() {
    const std::uint32_t first = first_slot_of_this_thread(kSlots);
    for (std::uint32_t tried = 0;; ++tried) {
        if (tried > 0 && tried % kSlots == 0) std::this_thread::yield();
        Slot& slot = slots_[(first + tried) % kSlots];
        std::uint32_t expected = kFree;
        if (slot.stage.load(std::memory_order_relaxed) == kFree &&
            slot.stage.compare_exchange_weak(expected, kClaimed, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
            return slot;
        }
        relax();
    }
}

void RequestCombiner::post(Slot& slot) {
    const auto index = static_cast<std::uint32_t>(&slot - slots_);
    posted_.fetch_or(std::uint32_t{1} << index, std::memory_order_release);
}

void RequestCombiner::wait_until_settled(LibraryState& state, std::mutex& lock, const Slot& slot) {
    for (unsigned spins = 1, tries = 0; slot.stage.load(std::memory_order_acquire) != kSettled; ++spins) {
        if (spins % kSpinsPerTry != 0) {
            relax();
            continue;
        }
        // A holder that took the posted requests before this one was posted
        // leaves it for the next holder: this thread, if no other.
        if (lock.try_lock()) {
            settle_posted(state);
            lock.unlock();
        } else if (++tries > kTriesBeforeYielding) {
            std::this_thread::yield();
        }
    }
}

// The posted requests are settled one after another with nothing between
// them, so together they leave the writer's state as the last of them
// leaves it, with the return-code word as the last accepted one leaves it
// (a rejected request's response runs no multi-byte check): only those two
// responses are prepared, after the slots are handed back.
void RequestCombiner::settle_posted(LibraryState& state) {
    if (posted_.load(std::memory_order_relaxed) == 0) return;
    bool any_accepted = false;
    bool last_accepted = false;
    RecordInputs last_accepted_inputs;
    for (std::uint32_t posted = posted_.exchange(0, std::memory_order_acquire); posted != 0; posted &= posted - 1) {
        Slot& slot = slots_[std::countr_zero(posted)];
        apply_fields(state.inputs, slot.fields);
        last_accepted = slot.fields.accepted;
        slot.inputs = state.inputs;
        slot.stage.store(kSettled, std::memory_order_release);
        if (last_accepted) {
            any_accepted = true;
            last_accepted_inputs = state.inputs;
        }
    }
    request::Response unused;
    if (any_accepted) prepare_answer(last_accepted_inputs, true, state.writer, unused);
    if (!last_accepted) prepare_answer(state.inputs, false, state.writer, unused);
}

}  // namespace ostrakon
