// The library's three UTF-8 decoders, side by side. Each reads text that
// comes from somewhere else and keeps that text's rule, so they differ on
// purpose:
//
//   utf8_decode_strict    UTF-8 as the standard has it: shortest forms only,
//                         no surrogate code points, nothing past U+10FFFF.
//                         The writer's multi-byte judgement
//                         (rts_mbcs_char_len) and its single-byte to national
//                         conversion (rts_nat_convert) read the single-byte
//                         items their callers pass, which are plain UTF-8;
//                         what is not is judged wrong or becomes U+FFFD, and
//                         a national item never holds a half that is not
//                         part of a pair.
//   utf8_decode_xml       UTF-8, plus modified UTF-8's surrogate pairs. The
//                         parser reads the request as the JNI hands it over,
//                         where a supplementary character is two three-byte
//                         halves, and as UTF-8 from any other caller; a pair
//                         is one character. A lone half stays refused (it is
//                         no character), and so does C0 80, modified UTF-8's
//                         U+0000, which XML does not allow.
//   utf8_modified_length  modified UTF-8 as a JVM takes it from the JNI: 01 to
//                         7F, C0 80, the shortest two- and three-byte forms,
//                         surrogate halves each on its own, no four-byte
//                         forms. The JNI entry repairs the response to this
//                         before it hands it over, since a JVM given anything
//                         else may fail.
//
// Each returns the length of the sequence at p, reading no more than
// `available` bytes (at least one), or 0 when the bytes there form no
// sequence by its rule; the decoders also give the code point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrakon {

// ---- Strict UTF-8.

// What a first byte says about the sequence it starts. Only the second byte
// has a range narrower than a continuation byte's; the ranges leave out the
// overlong forms, the surrogates and what lies past U+10FFFF.
struct Utf8Lead {
    std::size_t length;  // 1 to 4; 0 for a continuation byte or a byte UTF-8 never holds
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr bool utf8_is_continuation(std::uint8_t b) { return b >= 0x80 && b <= 0xBF; }

constexpr Utf8Lead utf8_lead(std::uint8_t b) {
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

constexpr bool utf8_second_continues(const Utf8Lead& lead, std::uint8_t second) {
    return second >= lead.second_min && second <= lead.second_max;
}

constexpr std::size_t utf8_decode_strict(const std::uint8_t* p, std::size_t available, char32_t& code) {
    const Utf8Lead lead = utf8_lead(p[0]);
    if (lead.length == 1) {
        code = p[0];
        return 1;
    }
    if (lead.length == 0 || lead.length > available || !utf8_second_continues(lead, p[1])) return 0;
    for (std::size_t i = 2; i < lead.length; ++i) {
        if (!utf8_is_continuation(p[i])) return 0;
    }
    constexpr std::uint8_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t value = p[0] & kLeadBits[lead.length];
    for (std::size_t i = 1; i < lead.length; ++i) value = (value << 6) | (p[i] & 0x3Fu);
    code = value;
    return lead.length;
}

// ---- UTF-8 with modified UTF-8's surrogate pairs.

constexpr std::size_t utf8_decode_xml(const std::uint8_t* p, std::size_t available, char32_t& code) {
    const auto continues = [&](std::size_t i) { return i < available && utf8_is_continuation(p[i]); };
    const auto bits = [&](std::size_t i) { return static_cast<char32_t>(p[i] & 0x3F); };
    const char32_t lead = p[0];
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead < 0xC2) return 0;  // a continuation byte, or the overlong C0 and C1 forms
    if (lead < 0xE0) {
        if (!continues(1)) return 0;
        code = ((lead & 0x1F) << 6) | bits(1);
        return 2;
    }
    if (lead < 0xF0) {
        if (!continues(1) || !continues(2)) return 0;
        const char32_t value = ((lead & 0x0F) << 12) | (bits(1) << 6) | bits(2);
        if (value < 0x800) return 0;
        if (value < 0xD800 || value > 0xDFFF) {
            code = value;
            return 3;
        }
        // A high half is one character with the low half after it.
        if (value > 0xDBFF || available < 6 || p[3] != 0xED || !continues(4) || !continues(5)) return 0;
        const char32_t low = 0xD000 | (bits(4) << 6) | bits(5);
        if (low < 0xDC00 || low > 0xDFFF) return 0;
        code = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        return 6;
    }
    if (lead >= 0xF5 || !continues(1) || !continues(2) || !continues(3)) return 0;
    const char32_t value = ((lead & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    if (value < 0x10000 || value > 0x10FFFF) return 0;
    code = value;
    return 4;
}

// ---- Modified UTF-8 as a JVM takes it.

constexpr std::size_t utf8_modified_length(const std::uint8_t* p, std::size_t available) {
    const auto continues = [&](std::size_t i, std::uint8_t low = 0x80, std::uint8_t high = 0xBF) {
        return i < available && p[i] >= low && p[i] <= high;
    };
    const std::uint8_t lead = p[0];
    if (lead >= 0x01 && lead <= 0x7F) return 1;
    if (lead == 0xC0) return continues(1, 0x80, 0x80) ? 2 : 0;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) return continues(1, lead == 0xE0 ? 0xA0 : 0x80) && continues(2) ? 3 : 0;
    return 0;
}

}  // namespace ostrakon
