#include "shared_state.h"

#include <algorithm>
#include <bit>
#include <thread>

namespace ostrakon {
namespace {

// A waiter checks this often before it gives up its processor, in case the
// thread it waits for needs it.
constexpr unsigned kSpinsBeforeYielding = 256;
// A posted request's thread looks at the word this often.
constexpr unsigned kSpinsPerTry = 32;
// Rounds of posted requests a thread settles in a row at most.
constexpr unsigned kRoundsServed = 4;
constexpr unsigned kLongestBackoff = 1024;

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

std::int32_t SharedState::settle(const RequestFields& fields, request::Response& response) {
    if (sets_every_input(fields)) return settle_without_reading(fields, response);
    Claim claim(*this);
    // Requests already posted mean contention: this one joins them.
    if (posted_.load(kRelaxed) == 0) {
        if (const std::optional<std::int32_t> code = settle_on_copy(claim, fields, response)) return *code;
    }
    const RecordInputs inputs = post_and_wait(claim, fields);
    // The lasting writer state took this request's effect when it was
    // settled; the same inputs give the same response again.
    xmlchk::WriterState settled_already;
    return prepare_answer(inputs, fields.accepted, settled_already, response);
}

// A version read, a copy of it settled and published: the swap succeeds only
// if the word is still the one read, so the version was current, and thus
// unchanged, all along. A held state means other calls are being served:
// the request joins them.
std::optional<std::int32_t> SharedState::settle_on_copy(Claim& claim, const RequestFields& fields,
                                                        request::Response& response) {
    std::uint64_t seen = current_.load(std::memory_order_acquire);
    if (is_held(seen)) return std::nullopt;
    LibraryState next = version(index_of(seen)).load();
    const std::int32_t code = settle_request(next, fields, response);
    claim.free_version().store(next);
    if (!current_.compare_exchange_strong(seen, claim.new_word(0), std::memory_order_acq_rel, kRelaxed)) {
        return std::nullopt;
    }
    claim.published();
    return code;
}

// Spins on its own pair, and whenever the state is not held, at once first,
// tries to settle the posted requests itself.
RecordInputs SharedState::post_and_wait(Claim& claim, const RequestFields& fields) {
    Posting& posting = claim.pair().posting;
    posting.fields = fields;
    posted_.fetch_or(std::uint32_t{1} << (&claim.pair() - pairs_), std::memory_order_release);
    for (unsigned spins = 0; !posting.settled.load(std::memory_order_acquire); ++spins) {
        if (spins % kSpinsPerTry != 0) {
            relax();
        } else if (!is_held(current_.load(kRelaxed))) {
            settle_posted(claim);
        } else if (spins % kSpinsBeforeYielding == 0) {
            std::this_thread::yield();
        }
    }
    posting.settled.store(false, kRelaxed);
    return posting.settled_inputs;
}

// Each round's requests, posted before it took them, take effect in turn
// when the round is published. While more are posted, the thread publishes
// the round and keeps the state held in one swap, and serves the next, up
// to kRoundsServed: the threads that posted them would otherwise all reach
// for the word at once when it let go. If a request that made the whole
// state came meanwhile, the round is settled again after it: none of its
// requests has returned yet.
void SharedState::settle_posted(Claim& claim) {
    LibraryState state;
    const std::optional<std::uint64_t> first_hold = try_hold(claim, state);
    if (!first_hold) return;
    std::uint64_t held = *first_hold;
    bool more = true;
    for (unsigned round = 1; more; ++round) {
        const std::uint32_t taken = posted_.exchange(0, std::memory_order_acquire);
        RecordInputs settled_inputs[kPairs];
        for (;;) {
            settle_in_turn(taken, state, settled_inputs);
            more = round < kRoundsServed && posted_.load(kRelaxed) != 0;
            if (publish_held(claim, state, held, more)) break;
            held = hold(claim, state);
        }
        hand_back(taken, settled_inputs);
    }
}

void SharedState::hand_back(std::uint32_t taken, const RecordInputs* settled_inputs) {
    for (; taken != 0; taken &= taken - 1) {
        const int index = std::countr_zero(taken);
        Posting& posting = pairs_[index].posting;
        posting.settled_inputs = settled_inputs[index];
        posting.settled.store(true, std::memory_order_release);
    }
}

// Settled one after another with nothing between them, the requests leave
// the writer's state as the last of them leaves it, with the return-code
// word as the last accepted one leaves it (a rejected request's response
// runs no multi-byte check): only those two responses are prepared.
void SharedState::settle_in_turn(std::uint32_t taken, LibraryState& state, RecordInputs* settled_inputs) {
    if (taken == 0) return;
    bool any_accepted = false;
    bool last_accepted = false;
    RecordInputs last_accepted_inputs;
    for (; taken != 0; taken &= taken - 1) {
        const int index = std::countr_zero(taken);
        const RequestFields& fields = pairs_[index].posting.fields;
        apply_fields(state.inputs, fields);
        last_accepted = fields.accepted;
        settled_inputs[index] = state.inputs;
        if (last_accepted) {
            any_accepted = true;
            last_accepted_inputs = state.inputs;
        }
    }
    request::Response unused;
    if (any_accepted) prepare_answer(last_accepted_inputs, true, state.writer, unused);
    if (!last_accepted) prepare_answer(state.inputs, false, state.writer, unused);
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

// One try: the version read is the current one if the swap succeeds.
std::optional<std::uint64_t> SharedState::try_hold(Claim& claim, LibraryState& state) {
    std::uint64_t seen = current_.load(std::memory_order_acquire);
    if (is_held(seen)) return std::nullopt;
    state = version(index_of(seen)).load();
    const std::uint64_t held = claim.new_word(kHeld);
    if (!current_.compare_exchange_strong(seen, held, std::memory_order_acq_rel, kRelaxed)) return std::nullopt;
    return held;
}

// After each failed try the thread waits twice as long, up to a bound, so
// that threads that all wait for one holder do not all reach for the word's
// line the moment it lets go.
std::uint64_t SharedState::hold(Claim& claim, LibraryState& state) {
    for (unsigned backoff = 1;; backoff = std::min(2 * backoff, kLongestBackoff)) {
        wait_while_held(current_.load(kRelaxed));
        if (const std::optional<std::uint64_t> held = try_hold(claim, state)) return *held;
        for (unsigned spin = 0; spin < backoff; ++spin) relax();
    }
}

// The state published in place of the held word, which it keeps held or
// not. The word is still the held one unless a request replaced the whole
// state meanwhile; that request comes after the holder and leaves nothing
// of it.
bool SharedState::publish_held(Claim& claim, const LibraryState& state, std::uint64_t& held, bool still_held) {
    claim.free_version().store(state);
    const std::uint64_t word = claim.new_word(still_held ? kHeld : 0);
    std::uint64_t expected = held;
    if (!current_.compare_exchange_strong(expected, word, std::memory_order_acq_rel, kRelaxed)) return false;
    claim.published();
    held = word;
    return true;
}

}  // namespace ostrakon
