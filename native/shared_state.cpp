#include "native/shared_state.h"

#include <thread>

namespace ostrakon {
namespace {

// A waiter checks this often before it gives up its processor, in case the
// thread it waits for needs it.
constexpr unsigned kSpinsBeforeYielding = 256;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Threads start their search for a free pair at different pairs: their
// stacks lie apart, and the multiplication carries every bit of the stack's
// page number into the product's upper half, which picks the pair. A thread
// thus mostly finds the pair it had last, still in its own cache.
std::uint32_t first_pair_of_this_thread(std::uint32_t pairs) {
    const std::uint32_t marker = 0;
    const auto page = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&marker) >> 12);
    return ((page * 2654435769u) >> 16) % pairs;
}

bool sets_every_input(const RequestFields& fields) {
    return fields.accepted && fields.operand_1 && fields.operand_2 && fields.operation;
}

constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// The fences make each version a sequence lock whose count is the word: a
// reader that checks the word after it read a version, and finds it
// unchanged, read no byte of a later rewrite.
void SharedState::Version::store(const LibraryState& state) {
    std::atomic_thread_fence(std::memory_order_release);
    operand_1.store(state.inputs.operand_1, kRelaxed);
    operand_2.store(state.inputs.operand_2, kRelaxed);
    operation.store(state.inputs.operation, kRelaxed);
    return_code.store(state.writer.return_code, kRelaxed);
    position.store(state.writer.position, kRelaxed);
}

LibraryState SharedState::Version::load() const {
    LibraryState state;
    state.inputs = {operand_1.load(kRelaxed), operand_2.load(kRelaxed), operation.load(kRelaxed)};
    state.writer = {position.load(kRelaxed), return_code.load(kRelaxed)};
    std::atomic_thread_fence(std::memory_order_acquire);
    return state;
}

SharedState::Claim::Claim(SharedState& shared) : shared_(shared), pair_(shared.claim_pair()) {}

SharedState::Claim::~Claim() { pair_.owned.store(false, std::memory_order_release); }

std::uint64_t SharedState::Claim::new_word(std::uint64_t held) {
    const auto free_index = 2 * static_cast<std::uint64_t>(&pair_ - shared_.pairs_) + (1 - pair_.last_published);
    return ++pair_.words_made << 8 | held | free_index;
}

// More calls at once than pairs: after each round of them this thread gives
// up its processor.
SharedState::Pair& SharedState::claim_pair() {
    const std::uint32_t first = first_pair_of_this_thread(kPairs);
    for (std::uint32_t tried = 0;; ++tried) {
        if (tried > 0 && tried % kPairs == 0) std::this_thread::yield();
        Pair& pair = pairs_[(first + tried) % kPairs];
        if (!pair.owned.load(kRelaxed) && !pair.owned.exchange(true, std::memory_order_acquire)) return pair;
        relax();
    }
}

std::uint64_t SharedState::wait_while_held(std::uint64_t word) const {
    for (unsigned spins = 1; is_held(word); ++spins) {
        if (spins % kSpinsBeforeYielding == 0) {
            std::this_thread::yield();
        } else {
            relax();
        }
        word = current_.load(std::memory_order_acquire);
    }
    return word;
}

// A version read, a copy of it settled and published: the swap succeeds only
// if the word is still the one read, so the version was current, and thus
// unchanged, all along. A failed swap loads the word as it is now.
std::int32_t SharedState::settle(const RequestFields& fields, request::Response& response) {
    if (sets_every_input(fields)) return settle_without_reading(fields, response);
    Claim claim(*this);
    for (std::uint64_t seen = current_.load(std::memory_order_acquire);;) {
        seen = wait_while_held(seen);
        LibraryState next = version(index_of(seen)).load();
        const std::int32_t code = settle_request(next, fields, response);
        claim.free_version().store(next);
        if (current_.compare_exchange_weak(seen, claim.new_word(0), std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
            claim.published();
            return code;
        }
    }
}

// The exchange also acquires: the owner of the version it replaces may
// rewrite it later only after whoever read it has finished.
std::int32_t SharedState::settle_without_reading(const RequestFields& fields, request::Response& response) {
    LibraryState next;
    const std::int32_t code = settle_request(next, fields, response);
    if (is_current(next)) return code;
    Claim claim(*this);
    claim.free_version().store(next);
    current_.exchange(claim.new_word(0), std::memory_order_acq_rel);
    claim.published();
    return code;
}

// The state is `state` at this moment, so a request that would leave it
// so takes effect now, with nothing to publish. Many threads that send the
// same request thus share the word's line for reading only.
bool SharedState::is_current(const LibraryState& state) const {
    const std::uint64_t seen = current_.load(std::memory_order_acquire);
    if (is_held(seen)) return false;
    const bool same = version(index_of(seen)).load() == state;
    return same && current_.load(kRelaxed) == seen;
}

std::uint64_t SharedState::hold(Claim& claim, LibraryState& state) {
    for (std::uint64_t seen = current_.load(std::memory_order_acquire);;) {
        seen = wait_while_held(seen);
        state = version(index_of(seen)).load();
        const std::uint64_t held = claim.new_word(kHeld);
        if (current_.compare_exchange_weak(seen, held, std::memory_order_acq_rel, std::memory_order_acquire)) {
            return held;
        }
    }
}

// The word is still the held one unless a request replaced the whole state
// meanwhile; that request comes after this entry and leaves nothing of it.
void SharedState::let_go(Claim& claim, const LibraryState& state, std::uint64_t held) {
    claim.free_version().store(state);
    if (current_.compare_exchange_strong(held, held & ~kHeld, std::memory_order_acq_rel, kRelaxed)) {
        claim.published();
    }
}

}  // namespace ostrakon
