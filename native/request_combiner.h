// XML2CALC's settling step from many threads at once. A thread that finds
// the library's lock free settles its own request, then every request that
// other threads posted meanwhile. A thread that finds it held posts its
// request in a slot and waits until a holder has settled it, taking the lock
// itself whenever it is free. So under contention one holding of the lock
// serves many requests: waiting threads spin on slots of their own instead
// of all reaching for the lock and passing its cache line around, and none
// sleeps. Every request is still settled under the lock, one at a time, at
// some moment between its call and its return: calls behave as if served one
// at a time, in the order they were settled.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "request/xml2calc.h"

namespace ostrakon {

class RequestCombiner {
public:
    // Settles the request, as settle_request() does, under `lock`, the lock
    // that every other entry touching `state` takes.
    std::int32_t settle(LibraryState& state, std::mutex& lock, const RequestFields& fields,
                        request::Response& response);

private:
    enum Stage : std::uint32_t { kFree, kClaimed, kSettled };

    // One waiting request: its fields in, the record's inputs that settling
    // it left out. A cache line each, so that a waiter spins on its own.
    struct alignas(64) Slot {
        std::atomic<std::uint32_t> stage{kFree};
        RequestFields fields;
        RecordInputs inputs;
    };
    static constexpr std::uint32_t kSlots = 32;

    Slot& claim_slot();
    void post(Slot& slot);
    void wait_until_settled(LibraryState& state, std::mutex& lock, const Slot& slot);
    void settle_posted(LibraryState& state);

    // A bit for each slot whose request waits to be settled.
    std::atomic<std::uint32_t> posted_{0};
    Slot slots_[kSlots];
};

}  // namespace ostrakon
