// Numbers: reading a decimal number out of text that may come in pieces,
// and writing an integer in decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ostrakon {

// Reads a decimal number from text delivered in any number of pieces: after
// each feed() the reader holds the value of all the text fed so far, so the
// text needs no buffer and has no length limit. Every text has a value.
//
// Accepted syntax (W = space, tab, line feed or carriage return):
//     W* [ ("+" | "-") W* ] digits [ "." digits? ] W*
//     W* [ ("+" | "-") W* ] "." digits W*
// with any number of digits. Anything else, the empty text and white space
// alone included, is not a number and has the value 0. A fraction is
// truncated toward zero ("-7.9" is -7). A value beyond the 32-bit range is
// clamped to the nearest bound ("99999999999" is 2147483647). "-0" is 0.
class NumberReader {
public:
    void feed(std::string_view piece);
    bool is_number() const;
    std::int32_t value() const;

private:
    enum class Stage : std::uint8_t { leading, after_sign, integer, point, fraction, trailing, invalid };
    Stage step(char c);

    Stage stage_ = Stage::leading;
    bool negative_ = false;
    // Stops growing past 2^32, where every value has reached its bound.
    std::uint64_t magnitude_ = 0;
};

// An integer in decimal: "-" before a negative value, no leading zeros, "0"
// for zero. The text lies in the caller's field, which every 64-bit value
// fits.
using DecimalText = std::array<char, 20>;
std::string_view rts_decimal(std::int64_t value, DecimalText& field);

}  // namespace ostrakon
