// Characters: the digit test.
#pragma once

namespace ostrakon {

constexpr bool rts_is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace ostrakon
