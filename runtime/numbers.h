// Numbers: the numeric-value conversion of text and the editing of
// integers into sign-and-digits fields.
#pragma once

#include <array>
#include <cstdint>

namespace ostrakon {

// rts_numval reads a decimal number out of text and leaves its value in a
// 24-byte result area; rts_numval_int32 turns that value into a signed 32-bit
// integer. Together they give a value for every text and never fail.
//
// Accepted syntax (W = space, tab, line feed or carriage return):
//     W* [ ("+" | "-") W* ] digits [ "." digits? ] W*
//     W* [ ("+" | "-") W* ] "." digits W*
// with any number of digits. Anything else, the empty text and white space
// alone included, is not a number and has the value 0. A fraction is
// truncated toward zero ("-7.9" is -7). A value beyond the 32-bit range is
// clamped to the nearest bound ("99999999999" is 2147483647). "-0" is 0.
//
// Result area: bytes 0-7 the integer part, truncated toward zero and clamped
// to the signed 64-bit range, little-endian; byte 8 is 1 when the text was a
// number and 0 when it was not; bytes 9-23 are zero.
using NumvalArea = std::array<std::uint8_t, 24>;
void rts_numval(const char* text, std::uint32_t length, NumvalArea& result);
std::int32_t rts_numval_int32(const NumvalArea& result);

// Numeric editing into sign-and-digits fields: position 1 holds "-" for
// a negative value and a space otherwise; the rest holds the magnitude,
// right-aligned with leading zeros. Every value of the type fits its field.
using Operand32Text = std::array<char, 11>;
using Result64Text = std::array<char, 21>;
void rts_edit_int32(std::int32_t value, Operand32Text& field);
void rts_edit_int64(std::int64_t value, Result64Text& field);

}  // namespace ostrakon
