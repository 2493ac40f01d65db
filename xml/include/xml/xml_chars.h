// The parser's character layer: byte classes, the XML character and name
// rules, and the scanners that step over runs of bytes. The scanners are
// inline, as they are the parser's inner loops, and the inline hot path of
// xml_parser.h runs them in its caller's code; each reads [p, end) only.
// The parser's UTF-8 decoder, utf8_decode_xml, lives beside the library's
// others in runtime/utf8.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/byte_words.h"

namespace ostrakon {

namespace xml_byte {
inline constexpr std::uint8_t kNameStart = 1 << 0;  // ASCII that may start a name
inline constexpr std::uint8_t kName = 1 << 1;       // ASCII that may continue a name
inline constexpr std::uint8_t kSpace = 1 << 2;      // XML white space
inline constexpr std::uint8_t kText = 1 << 3;       // content, except < & ] CR
inline constexpr std::uint8_t kValue = 1 << 4;      // attribute values, except < & " '
inline constexpr std::uint8_t kCdata = 1 << 5;      // CDATA sections, except ] CR
inline constexpr std::uint8_t kComment = 1 << 6;    // comments, except -
inline constexpr std::uint8_t kPi = 1 << 7;         // processing instructions, except ?
// Every legal ASCII character lacks at most one of these two classes.
inline constexpr std::uint8_t kLegal = kCdata | kComment;
}  // namespace xml_byte

namespace xml_byte_rules {

constexpr bool is_ascii_name_start(unsigned b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b == ':';
}

constexpr bool is_ascii_name(unsigned b) {
    return is_ascii_name_start(b) || (b >= '0' && b <= '9') || b == '-' || b == '.';
}

// Tab, line feed, carriage return and 0x20 to 0x7F are the ASCII characters
// XML allows; every other byte below 0x80 is a forbidden character.
constexpr bool is_legal_ascii(unsigned b) { return b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b < 0x80); }

// The table gives each byte value the runs it may continue without a closer
// look. Bytes from 0x80 up belong to multi-byte characters and have no class;
// the scanners decode them. A byte that is a legal character but lacks a run's
// class ends that run, and the caller decides what it means there.
constexpr std::uint8_t byte_class(unsigned b) {
    std::uint8_t c = 0;
    if (is_ascii_name_start(b)) c |= xml_byte::kNameStart;
    if (is_ascii_name(b)) c |= xml_byte::kName;
    if (b == ' ' || b == '\t' || b == '\n' || b == '\r') c |= xml_byte::kSpace;
    if (!is_legal_ascii(b)) return c;
    if (b != '<' && b != '&' && b != ']' && b != '\r') c |= xml_byte::kText;
    if (b != '<' && b != '&' && b != '"' && b != '\'') c |= xml_byte::kValue;
    if (b != ']' && b != '\r') c |= xml_byte::kCdata;
    if (b != '-') c |= xml_byte::kComment;
    if (b != '?') c |= xml_byte::kPi;
    return c;
}

constexpr std::array<std::uint8_t, 256> make_byte_classes() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = byte_class(b);
    return table;
}

}  // namespace xml_byte_rules

inline constexpr std::array<std::uint8_t, 256> kXmlByteClass = xml_byte_rules::make_byte_classes();

inline bool xml_byte_is(unsigned char b, std::uint8_t cls) { return (kXmlByteClass[b] & cls) != 0; }

bool xml_is_char(std::uint32_t code_point);
bool xml_is_name_code_point(std::uint32_t code_point, bool first);

// Writes the code point as UTF-8 (at most 4 bytes) and returns its length.
std::uint32_t xml_encode_utf8(std::uint32_t code_point, char* out);

// ---- Scanners over [p, end).

// Past the bytes of the class, in wide steps over its plain bytes: for
// runs that may be long (comments, processing instructions, CDATA sections,
// the rest of a long text). Out of line, so that the short runs' paths
// keep no wide constants.
const unsigned char* xml_skip_long_run(const unsigned char* p, const unsigned char* end, std::uint8_t cls);

// Past the bytes of the class. Most runs are short, so the first eight
// bytes go one at a time; a longer run goes on eight at a time while they
// last, as fewer loop tests mean fewer mispredicted exits and the loads run
// side by side.
inline const unsigned char* xml_skip_class(const unsigned char* p, const unsigned char* end, std::uint8_t cls) {
    const auto& c = kXmlByteClass;
    for (const unsigned char* const first_end = end - p < 8 ? end : p + 8; p != first_end; ++p) {
        if (!(c[*p] & cls)) return p;
    }
    while (end - p >= 8 && (c[p[0]] & c[p[1]] & c[p[2]] & c[p[3]] & c[p[4]] & c[p[5]] & c[p[6]] & c[p[7]] & cls)) {
        p += 8;
    }
    while (p != end && (c[*p] & cls)) ++p;
    return p;
}

// The place of the first of the eight bytes at p that lacks the class, or
// 8. Each byte is one branch the processor predicts, with no test of the
// end between them: the caller has seen eight bytes left.
inline std::size_t xml_first_of_eight_outside(const unsigned char* p, std::uint8_t cls) {
    for (std::size_t i = 0; i < 8; ++i) {
        if (!xml_byte_is(p[i], cls)) return i;
    }
    return 8;
}

// The end of the name at p when it is plain ASCII and what follows it is
// ASCII too (or the end); null otherwise: no name there, or a character from
// 0x80 up that needs decoding. Names are short, and a byte at a time, each
// step a branch the processor predicts, reads them fastest; eight bytes go
// to each test of the end, where that test was half the loop's branches.
inline const unsigned char* xml_ascii_name_end(const unsigned char* p, const unsigned char* end) {
    if (p == end || !xml_byte_is(*p, xml_byte::kNameStart)) return nullptr;
    ++p;
    while (end - p >= 8) {
        const std::size_t in_name = xml_first_of_eight_outside(p, xml_byte::kName);
        p += in_name;
        if (in_name != 8) return *p < 0x80 ? p : nullptr;
    }
    while (p != end && xml_byte_is(*p, xml_byte::kName)) ++p;
    return (p == end || *p < 0x80) ? p : nullptr;
}

inline const unsigned char* xml_skip_space(const unsigned char* p, const unsigned char* end) {
    while (p != end && xml_byte_is(*p, xml_byte::kSpace)) ++p;
    return p;
}

// Whether the n bytes at a and at b are the same, compared a word at a time;
// the last word of a name longer than a word overlaps the one before.
inline bool xml_same_bytes(const unsigned char* a, const unsigned char* b, std::size_t n) {
    const auto word_at = [](const unsigned char* p) { return byte_words::load<std::uint64_t>(p); };
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (word_at(a + i) != word_at(b + i)) return false;
    }
    return word_at(a + n - 8) == word_at(b + n - 8);
}

// Past the bytes of content text (class kText). A request's values are
// short, so the first 16 bytes go one at a time, eight to each test of the
// end: a 32-bit operand with its sign and some white space around it. Where
// a run ends is found byte by byte: each step is a branch the processor
// predicts, where counting the bytes up to a word's first stop would be a
// chain of arithmetic that the next event has to wait for.
inline const unsigned char* xml_skip_text(const unsigned char* p, const unsigned char* end) {
    if (end - p >= 16) {
        for (const unsigned char* const first_end = p + 16; p != first_end; p += 8) {
            const std::size_t in_text = xml_first_of_eight_outside(p, xml_byte::kText);
            if (in_text != 8) return p + in_text;
        }
        return xml_skip_long_run(p, end, xml_byte::kText);
    }
    while (p != end && xml_byte_is(*p, xml_byte::kText)) ++p;
    return p;
}

}  // namespace ostrakon
