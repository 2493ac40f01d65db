// Number conversion from text and numeric editing into sign-and-digits fields.
#include <limits>

#include "runtime/byte_order.h"
#include "runtime/numbers.h"
#include "runtime/characters.h"

namespace ostrakon {
namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Reading {
    bool number = false;
    std::int64_t value = 0;
};

// Accumulates digits into a magnitude that stops growing at the bound, so any
// number of digits is read without overflow.
class Magnitude {
public:
    void add_digit(char c) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value_ > (kCap - digit) / 10) {
            value_ = kCap;
        } else {
            value_ = value_ * 10 + digit;
        }
    }
    std::int64_t signed_value(bool negative) const {
        if (negative) return value_ >= kCap ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(value_);
        return value_ >= kCap - 1 ? std::numeric_limits<std::int64_t>::max()
                                  : static_cast<std::int64_t>(value_);
    }

private:
    // 2^63: the magnitude of the lowest 64-bit value.
    static constexpr std::uint64_t kCap = std::uint64_t{1} << 63;
    std::uint64_t value_ = 0;
};

Reading read_number(const char* p, const char* end) {
    while (p != end && is_blank(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
        while (p != end && is_blank(*p)) ++p;
    }
    Magnitude magnitude;
    std::size_t digits = 0;
    for (; p != end && rts_is_digit(*p); ++p, ++digits) magnitude.add_digit(*p);
    if (p != end && *p == '.') {
        ++p;
        for (; p != end && rts_is_digit(*p); ++p) ++digits;
    }
    while (p != end && is_blank(*p)) ++p;
    if (digits == 0 || p != end) return {};
    return {true, magnitude.signed_value(negative)};
}

template <std::size_t Width>
void edit_signed(std::int64_t value, std::array<char, Width>& field) {
    field[0] = value < 0 ? '-' : ' ';
    // The magnitude as unsigned, so the lowest value needs no special case.
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    for (std::size_t i = Width; i-- > 1; magnitude /= 10) {
        field[i] = static_cast<char>('0' + magnitude % 10);
    }
}

}  // namespace

void rts_numval(const char* text, std::uint32_t length, NumvalArea& result) {
    const Reading reading = text == nullptr ? Reading{} : read_number(text, text + length);
    result.fill(0);
    store_le<std::int64_t>(result.data(), reading.value);
    result[8] = reading.number ? 1 : 0;
}

std::int32_t rts_numval_int32(const NumvalArea& result) {
    const auto value = load_le<std::int64_t>(result.data());
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void rts_edit_int32(std::int32_t value, Operand32Text& field) { edit_signed(value, field); }

void rts_edit_int64(std::int64_t value, Result64Text& field) { edit_signed(value, field); }

}  // namespace ostrakon
