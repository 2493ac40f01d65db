// Characters: moves into fixed-width fields and the digit test.
#pragma once

#include <cstddef>

namespace ostrakon {

// Copies as much of the source as fits into the destination, left-justified,
// and fills the rest of the destination with spaces.
void rts_move(const char* source, std::size_t source_length, char* destination,
              std::size_t width);

constexpr bool rts_is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace ostrakon
