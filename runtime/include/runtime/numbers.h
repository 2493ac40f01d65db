// Numbers: reading a decimal number out of text that may come in pieces,
// and writing an integer in decimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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
    // Inline, with a short way for the usual piece: the whole text of an
    // operand in one run of at most nine digits.
    void feed(std::string_view piece) {
        if (stage_ != Stage::leading || !read_plain_digits(piece)) feed_in_full(piece);
    }
    bool is_number() const {
        // A fraction is reached from integer digits or, after a point alone,
        // from its first digit, so each of these stages has seen a digit.
        return stage_ == Stage::integer || stage_ == Stage::fraction || stage_ == Stage::trailing;
    }
    std::int32_t value() const {
        if (!is_number()) return 0;
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        if (negative_) {
            if (magnitude_ > kMax) return std::numeric_limits<std::int32_t>::min();
            return -static_cast<std::int32_t>(magnitude_);
        }
        return magnitude_ >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(magnitude_);
    }

private:
    enum class Stage : std::uint8_t { leading, after_sign, integer, point, fraction, trailing, invalid };
    Stage step(char c);
    void feed_in_full(std::string_view piece);
    bool read_plain_digits(std::string_view piece);

    Stage stage_ = Stage::leading;
    bool negative_ = false;
    // Stops growing past 2^32, where every value has reached its bound.
    std::uint64_t magnitude_ = 0;
};

// At the leading stage the reader has seen nothing but white space, so it
// stands as a new one: a run of digits then leaves it at the integer stage
// with their value, and nine digits stay below the bound where the
// magnitude stops growing. False, having changed nothing, for any other
// piece.
inline bool NumberReader::read_plain_digits(std::string_view piece) {
    if (piece.empty() || piece.size() > 9) return false;
    std::uint32_t magnitude = 0;
    for (const char c : piece) {
        const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - std::uint32_t{'0'};
        if (digit > 9) return false;
        magnitude = magnitude * 10 + digit;
    }
    magnitude_ = magnitude;
    stage_ = Stage::integer;
    return true;
}

// An integer in decimal: "-" before a negative value, no leading zeros, "0"
// for zero. Inline: the response measures its numbers when it is prepared
// and writes them later, straight into the buffer.

// The magnitude as unsigned, so the lowest value needs no special case.
constexpr std::uint64_t decimal_magnitude(std::int64_t value) {
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// The characters of the value in decimal, "-" included.
constexpr std::size_t rts_decimal_size(std::int64_t value) {
    const std::uint64_t magnitude = decimal_magnitude(value);
    std::size_t digits = 1;
    for (std::uint64_t power = 10; digits < 20 && magnitude >= power; power *= 10) ++digits;
    return digits + (value < 0 ? 1 : 0);
}

// Writes the value in decimal into out[0, rts_decimal_size(value)), from its
// last digit back, two digits per division.
inline void rts_write_decimal(std::int64_t value, char* out, std::size_t size) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint64_t magnitude = decimal_magnitude(value);
    char* first = out + size;
    for (; magnitude >= 100; magnitude /= 100) {
        first -= 2;
        std::memcpy(first, &kPairs[2 * (magnitude % 100)], 2);
    }
    if (magnitude >= 10) {
        first -= 2;
        std::memcpy(first, &kPairs[2 * magnitude], 2);
    } else {
        *--first = static_cast<char>('0' + magnitude);
    }
    if (value < 0) *--first = '-';
}

}  // namespace ostrakon
