// The library's lasting state as many threads share it, without a lock.
//
// The state lives in versions that are never changed while they are the
// current one. A call makes its new state in a version of its own and
// publishes it by one atomic change of the word that names the current
// version. No word is ever used twice, so a call that read the state and
// then swaps the word it read for its own knows by the swap's success that
// nothing changed since it read. Each call takes effect at the moment of its
// change of the word, and calls behave as if served one at a time in that
// order.
//
// A request that sets all three inputs and is read to its end makes the
// whole state from its own fields (the response's multi-byte check sets the
// writer's return-code word, whatever it was), so it publishes by a plain
// exchange without reading anything: under contention, one atomic operation
// on one cache line is all that threads share, and it never has to be
// tried again; and none at all when the state is already what the request
// would make it. Other requests read the current version, settle on a copy
// and publish it if nothing changed meanwhile. If another call came first,
// the request is posted in its pair, and whichever thread next holds the
// state, as a writer entry does, settles every request posted by then, one
// after another: under contention one holding serves many.
//
// A writer entry writes into its caller's area while it changes the writer's
// state, which must happen once: it first marks the word held, and every
// call that would read the state waits until the entry publishes. A request
// that publishes without reading does not wait: it replaces the whole state,
// so it comes after the entry, whose result it leaves nothing of, and the
// entry then publishes nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "request/xml2calc.h"

namespace ostrakon {

class SharedState {
public:
    // Settles the request as settle_request() does on the state as it
    // stands, and returns the calculator's code.
    std::int32_t settle(const RequestFields& fields, request::Response& response);

    // Runs change(writer) on the writer's state while no other call reads
    // the state (a request that replaces the whole state meanwhile comes
    // after it), and returns what it returns.
    template <class Change>
    std::int32_t change_writer(Change change);

private:
    // One state, as atomic fields: a reader may meet a version while its
    // owner writes it, and then throws away what it read.
    struct Version {
        std::atomic<std::int32_t> operand_1{0};
        std::atomic<std::int32_t> operand_2{0};
        std::atomic<char> operation{' '};
        std::atomic<std::int32_t> return_code{0};
        std::atomic<std::uint64_t> position{0};

        void store(const LibraryState& state);
        LibraryState load() const;
    };

    // The owner's posted request: its fields in, the inputs that settling it
    // left out, handed over by posted_ and `settled`. On a line of its own,
    // which the owner spins on and the holder writes once.
    struct alignas(64) Posting {
        std::atomic<bool> settled{false};
        RequestFields fields;
        RecordInputs settled_inputs;
    };

    // Two versions that one call at a time owns: at most one of them is
    // current, the one it published last, so the other is free to write.
    struct alignas(64) Pair {
        std::atomic<bool> owned{false};
        // Read and written by the pair's owner only.
        std::uint32_t last_published = 0;
        std::uint64_t words_made = 0;
        Version versions[2];
        Posting posting;
    };
    static constexpr std::uint32_t kPairs = 32;

    // A pair owned for the length of one call.
    class Claim {
    public:
        explicit Claim(SharedState& shared);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

        Pair& pair() { return pair_; }
        Version& free_version() { return pair_.versions[1 - pair_.last_published]; }
        // A word never made before that names the free version, held or not.
        std::uint64_t new_word(std::uint64_t held);
        void published() { pair_.last_published = 1 - pair_.last_published; }

    private:
        SharedState& shared_;
        Pair& pair_;
    };

    // The current-version word: the version's index (pair * 2 + which) in
    // the low seven bits, kHeld while a writer entry holds the state, and
    // above them the count of words the pair has made.
    static constexpr std::uint64_t kHeld = 0x80;
    static constexpr std::uint64_t kIndexBits = 0x7F;
    static_assert(2 * kPairs <= kIndexBits + 1);
    static std::uint64_t index_of(std::uint64_t word) { return word & kIndexBits; }
    static bool is_held(std::uint64_t word) { return (word & kHeld) != 0; }

    Pair& claim_pair();
    Version& version(std::uint64_t index) { return pairs_[index / 2].versions[index % 2]; }
    const Version& version(std::uint64_t index) const { return pairs_[index / 2].versions[index % 2]; }
    bool is_current(const LibraryState& state) const;
    std::uint64_t wait_while_held(std::uint64_t word) const;
    std::int32_t settle_without_reading(const RequestFields& fields, request::Response& response);
    std::optional<std::int32_t> settle_on_copy(Claim& claim, const RequestFields& fields,
                                               request::Response& response);
    RecordInputs post_and_wait(Claim& claim, const RequestFields& fields);
    void settle_posted(Claim& claim);
    void hand_back(std::uint32_t taken, const RecordInputs* settled_inputs);
    void settle_in_turn(std::uint32_t taken, LibraryState& state, RecordInputs* settled_inputs);
    std::optional<std::uint64_t> try_hold(Claim& claim, LibraryState& state);
    std::uint64_t hold(Claim& claim, LibraryState& state);
    bool publish_held(Claim& claim, const LibraryState& state, std::uint64_t& held, bool still_held);

    // On a line of its own: the one word every call changes.
    alignas(64) std::atomic<std::uint64_t> current_{0};
    // A bit for each pair whose request waits to be settled.
    alignas(64) std::atomic<std::uint32_t> posted_{0};
    static_assert(kPairs <= 32);
    Pair pairs_[kPairs];
};

template <class Change>
std::int32_t SharedState::change_writer(Change change) {
    Claim claim(*this);
    LibraryState state;
    std::uint64_t held = hold(claim, state);
    const std::int32_t code = change(state.writer);
    publish_held(claim, state, held, false);
    return code;
}

}  // namespace ostrakon
