// Internal to the writer: the state that outlives a call, and the two
// results every generate call reports through its caller's arguments.
#pragma once

#include <cstdint>

#include "runtime/linkage.h"
#include "runtime/byte_order.h"

namespace ostrakon::xmlchk {

struct WriterState {
    // Characters written into the output area since the last reset: bytes
    // for the single-byte entry, national characters for the national one.
    std::uint64_t position = 0;
    // The result of the latest multi-byte check; every entry returns it.
    std::int32_t return_code = 0;
    bool set_up = false;
};

// The one writer state of the process, after its first-call set-up.
WriterState& writer_state();

// Stores the output count, 8 bytes big-endian; an argument too short for
// it is left alone.
void report_count(Arg count, std::uint64_t position);

// Stores a status code, 4 bytes big-endian; likewise.
void report_failure(Arg status, std::int32_t code);

// The option flags byte; 0 when the argument is missing.
std::uint8_t read_flags(Arg flags);

// The bytes of an argument, null when it was not passed.
inline const std::uint8_t* bytes_of(Arg arg) { return static_cast<const std::uint8_t*>(arg.addr); }

}  // namespace ostrakon::xmlchk
