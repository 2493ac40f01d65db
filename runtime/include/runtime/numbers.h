// Numbers: reading a decimal number out of text that may come in pieces,
// and writing an integer in decimal.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "runtime/byte_order.h"

namespace ostrakon {

// At namespace scope, so that the table is made once in read-only data: a
// constexpr table local to the function is built on the stack at every call.
inline constexpr std::array<std::uint64_t, 20> kDecimalPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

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
    // operand, a sign or none and its digits, in one run.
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
    static constexpr std::uint64_t kMagnitudeCap = std::uint64_t{1} << 32;
    std::uint64_t magnitude_ = 0;
};

// Eight digits as one word.
namespace digit_words {

// Eight ASCII bytes as one word, the first in its lowest byte on any machine.
inline std::uint64_t load_eight(const char* p) { return load_le<std::uint64_t>(p); }

// Whether all eight bytes are '0' to '9': each high half is 3, before and
// after adding 6 to the byte. A carry out of a byte comes only from one
// whose high half is F, in a word that fails already.
constexpr bool all_digits(std::uint64_t w) {
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    return ((w & kHighHalves) | (((w + 0x0606060606060606) & kHighHalves) >> 4)) == 0x3333333333333333;
}

// The value of eight digits, the first the most significant; a zero byte
// counts as a 0. Pairs, then fours, then the eight are joined by one
// multiplication each.
constexpr std::uint64_t value_of_eight(std::uint64_t w) {
    w = (w & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
    w = (w & 0x00FF00FF00FF00FF) * 6553601 >> 16;
    return (w & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
}

}  // namespace digit_words

// At the leading stage the reader has seen nothing but white space, so it
// stands as a new one: a sign or none and a run of digits then leave it at
// the integer stage with their value, capped as step() caps it. Nineteen
// digits fit 64 bits. False, having changed nothing, for any other piece.
// Nine to sixteen digits, as most operands have, go as two words of eight,
// the second ending at the last digit with what it shares with the first
// left out: no loop whose count of steps the processor would have to guess.
inline bool NumberReader::read_plain_digits(std::string_view piece) {
    const std::size_t signs = !piece.empty() && (piece.front() == '-' || piece.front() == '+') ? 1 : 0;
    const std::size_t count = piece.size() - signs;
    if (count == 0 || count > 19) return false;
    const char* const digits = piece.data() + signs;
    std::uint64_t magnitude = 0;
    if (count - 9 < 8) {
        const std::uint64_t first = digit_words::load_eight(digits);
        const std::uint64_t last = digit_words::load_eight(digits + count - 8);
        if (!digit_words::all_digits(first) || !digit_words::all_digits(last)) return false;
        const std::uint64_t rest = last & ~std::uint64_t{0} << 8 * (16 - count);
        magnitude =
            digit_words::value_of_eight(first) * kDecimalPowers[count - 8] + digit_words::value_of_eight(rest);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(digits[i])) - std::uint64_t{'0'};
            if (digit > 9) return false;
            magnitude = magnitude * 10 + digit;
        }
    }
    magnitude_ = std::min(magnitude, kMagnitudeCap);
    negative_ = piece.front() == '-';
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

// The characters of the value in decimal, "-" included. The magnitude's bit
// width gives its count of digits or one less, and one comparison with a
// power of ten tells which.
constexpr std::size_t rts_decimal_size(std::int64_t value) {
    // Zero as one, which has its digit count; no power of ten lies between.
    const std::uint64_t magnitude = decimal_magnitude(value) | 1;
    const auto fewest = static_cast<std::size_t>(std::bit_width(magnitude) * 1233 >> 12);
    return fewest + (magnitude >= kDecimalPowers[fewest] ? 1 : 0) + (value < 0 ? 1 : 0);
}

namespace decimal_digits {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void put_pair(char* at, std::uint32_t pair) { std::memcpy(at, &kPairs[2 * pair], 2); }

// Eight digits, leading zeros kept, at out[0, 8): its two halves of four
// digits, and each half's two pairs, come from divisions that do not wait on
// one another.
inline void put_eight(char* out, std::uint32_t block) {
    const std::uint32_t high = block / 10000, low = block % 10000;
    put_pair(out, high / 100);
    put_pair(out + 2, high % 100);
    put_pair(out + 4, low / 100);
    put_pair(out + 6, low % 100);
}

}  // namespace decimal_digits

// Writes the value in decimal into out[0, rts_decimal_size(value)), from its
// last digit back: eight digits at a time while more than eight are left, so
// that a 64-bit product's digits take three divisions in a row where pairs
// took nine; then the rest two digits per division.
inline void rts_write_decimal(std::int64_t value, char* out, std::size_t size) {
    using decimal_digits::put_pair;
    constexpr std::uint64_t kBlock = 100000000;
    std::uint64_t magnitude = decimal_magnitude(value);
    char* first = out + size;
    for (; magnitude >= kBlock; magnitude /= kBlock) {
        first -= 8;
        decimal_digits::put_eight(first, static_cast<std::uint32_t>(magnitude % kBlock));
    }
    auto rest = static_cast<std::uint32_t>(magnitude);
    for (; rest >= 100; rest /= 100) {
        first -= 2;
        put_pair(first, rest % 100);
    }
    if (rest >= 10) {
        first -= 2;
        put_pair(first, rest);
    } else {
        *--first = static_cast<char>('0' + rest);
    }
    if (value < 0) *--first = '-';
}

}  // namespace ostrakon
