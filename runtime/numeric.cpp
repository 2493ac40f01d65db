// Number reading from text in pieces.
#include <algorithm>
#include <cstring>

#include "runtime/characters.h"
#include "runtime/numbers.h"

namespace ostrakon {
namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Returns the stage that follows c and leaves storing it to feed_in_full, so stage_ still holds
// the old stage throughout; negative_ and magnitude_ are updated here directly.
NumberReader::Stage NumberReader::step(char c) {
    switch (stage_) {
        case Stage::leading:
            if (is_blank(c)) return Stage::leading;
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                return Stage::after_sign;
            }
            [[fallthrough]];
        case Stage::after_sign:
            if (is_blank(c)) return Stage::after_sign;
            if (c == '.') return Stage::point;
            [[fallthrough]];
        case Stage::integer:
            if (rts_is_digit(c)) {
                const auto digit = static_cast<std::uint64_t>(c - '0');
                // The cap also prevents overflow: even 2^32 * 10 + 9 fits easily in 64 bits.
                magnitude_ = std::min(magnitude_ * 10 + digit, kMagnitudeCap);
                return Stage::integer;
            }
            // The two earlier stages fall through to here as well, and for them anything but a
            // digit is an error.
            if (stage_ != Stage::integer) return Stage::invalid;
            // "7." is already a number, so it goes straight to fraction, while a lone "." waits at
            // point for a digit.
            if (c == '.') return Stage::fraction;
            return is_blank(c) ? Stage::trailing : Stage::invalid;
        case Stage::point: return rts_is_digit(c) ? Stage::fraction : Stage::invalid;
        case Stage::fraction:
            // Fraction digits are checked but not stored, which is what truncates toward zero.
            if (rts_is_digit(c)) return Stage::fraction;
            return is_blank(c) ? Stage::trailing : Stage::invalid;
        case Stage::trailing: return is_blank(c) ? Stage::trailing : Stage::invalid;
        case Stage::invalid: break;
    }
    return Stage::invalid;
}

void NumberReader::feed_in_full(std::string_view piece) {
    for (const char c : piece) {
        stage_ = step(c);
        // Invalid is final: later pieces cannot leave it, and value() gives 0 whatever magnitude_
        // has gathered.
        if (stage_ == Stage::invalid) return;
    }
}

}  // namespace ostrakon
