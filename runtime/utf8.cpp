// UTF-8 judgement and conversion: the multi-byte character service and the
// single-byte to national conversion read bytes by the same rules.
#include "runtime/byte_order.h"
#include "runtime/unicode.h"

namespace ostrakon {
namespace {

// What a first byte says about the sequence it starts.
struct Lead {
    std::size_t length;  // 1 to 4; 0 for a continuation byte or a byte UTF-8 never holds
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr bool is_continuation(std::uint8_t b) { return b >= 0x80 && b <= 0xBF; }

constexpr Lead lead_of(std::uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

constexpr bool continues(const Lead& lead, std::uint8_t second) {
    return second >= lead.second_min && second <= lead.second_max;
}

// The length of the well-formed sequence at p within left bytes, 0 when the
// bytes there do not form one; its code point goes to code.
std::size_t decode(const std::uint8_t* p, std::size_t left, char32_t& code) {
    const Lead lead = lead_of(p[0]);
    if (lead.length == 1) {
        code = p[0];
        return 1;
    }
    if (lead.length == 0 || lead.length > left || !continues(lead, p[1])) return 0;
    for (std::size_t i = 2; i < lead.length; ++i) {
        if (!is_continuation(p[i])) return 0;
    }
    constexpr std::uint8_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t value = p[0] & kLeadBits[lead.length];
    for (std::size_t i = 1; i < lead.length; ++i) value = (value << 6) | (p[i] & 0x3Fu);
    code = value;
    return lead.length;
}

std::uint8_t* put_unit(std::uint8_t* at, char32_t unit) {
    store_be<std::uint16_t>(at, static_cast<std::uint16_t>(unit));
    return at + kNationalCharBytes;
}

std::uint8_t* put_code(std::uint8_t* at, char32_t code) {
    if (code < 0x10000) return put_unit(at, code);
    const char32_t offset = code - 0x10000;
    at = put_unit(at, 0xD800 + (offset >> 10));
    return put_unit(at, 0xDC00 + (offset & 0x3FF));
}

}  // namespace

std::int32_t rts_mbcs_char_len_beyond_ascii(const std::uint8_t* at, std::uint32_t max_bytes) {
    if (at == nullptr || max_bytes == 0) return kRtsMbcsRefused;
    if (is_continuation(at[0])) return 0;
    const Lead lead = lead_of(at[0]);
    if (lead.length == 1) return 1;
    if (lead.length == 0 || max_bytes < 2 || !continues(lead, at[1])) return kRtsMbcsRefused;
    return static_cast<std::int32_t>(lead.length);
}

void rts_nat_convert(const std::uint8_t* source, std::size_t n, std::uint8_t* target) {
    // A sequence of k bytes yields at most k code units, so the characters
    // written never outrun the n the target holds.
    std::uint8_t* out = target;
    for (std::size_t in = 0; in < n;) {
        if (source[in] < 0x80) {
            out[0] = 0x00;
            out[1] = source[in++];
            out += kNationalCharBytes;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = decode(source + in, n - in, code);
        if (length == 0) {
            out = put_unit(out, 0xFFFD);
            ++in;
        } else {
            out = put_code(out, code);
            in += length;
        }
    }
    for (std::uint8_t* const end = target + n * kNationalCharBytes; out != end;) out = put_unit(out, 0x0020);
}

}  // namespace ostrakon
