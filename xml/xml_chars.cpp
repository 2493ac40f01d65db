// Characters and names: the XML character and name rules, and the
// scanners' slow paths, built on the parser's UTF-8 decoder (modified
// UTF-8's surrogate pairs included).
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/utf8.h"
#include "xml_scanners.h"

namespace ostrakon {

namespace {

using xml_byte_rules::is_ascii_name;
using xml_byte_rules::is_ascii_name_start;
using xml_byte_rules::is_legal_ascii;

constexpr bool is_name_start_code_point(std::uint32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

}  // namespace

bool xml_is_name_code_point(std::uint32_t c, bool first) {
    if (c < 0x80) return first ? is_ascii_name_start(c) : is_ascii_name(c);
    if (is_name_start_code_point(c)) return true;
    return !first && (c == 0xB7 || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040);
}

bool xml_is_char(std::uint32_t c) {
    if (c < 0x80) return is_legal_ascii(c);
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::uint32_t xml_encode_utf8(std::uint32_t c, char* out) {
    const auto byte = [](std::uint32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
    if (c < 0x80) {
        out[0] = byte(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = byte(0xC0 | (c >> 6));
        out[1] = byte(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = byte(0xE0 | (c >> 12));
        out[1] = byte(0x80 | ((c >> 6) & 0x3F));
        out[2] = byte(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (c >> 18));
    out[1] = byte(0x80 | ((c >> 12) & 0x3F));
    out[2] = byte(0x80 | ((c >> 6) & 0x3F));
    out[3] = byte(0x80 | (c & 0x3F));
    return 4;
}

namespace {

// Whether the printable ASCII (0x20 to 0x7F) that ends a run of the class
// is the stops, and no other byte.
template <unsigned char... stops>
constexpr bool ends_at_exactly(std::uint8_t cls) {
    for (unsigned b = 0x20; b < 0x80; ++b) {
        const bool stop = ((b == stops) || ...);
        if (((xml_byte_rules::byte_class(b) & cls) != 0) == stop) return false;
    }
    return true;
}

// Past the printable ASCII other than the stops: the bytes that a run of
// the class goes over unseen. Sixteen bytes to a step where SSE2 is there,
// a machine word elsewhere.
template <std::uint8_t cls, unsigned char... stops>
const unsigned char* skip_printable_except(const unsigned char* p, const unsigned char* end) {
    static_assert(ends_at_exactly<stops...>(cls), "the stops are the class's printable ASCII stops");
#if defined(__SSE2__)
    const __m128i below_printable = _mm_set1_epi8(0x1F);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed, so that bytes from 0x80 up are below 0x20 too.
        __m128i plain = _mm_cmpgt_epi8(bytes, below_printable);
        ((plain = _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(stops))), plain)), ...);
        const auto plain_bits = static_cast<unsigned>(_mm_movemask_epi8(plain));
        if (plain_bits != 0xFFFF) return p + std::countr_one(plain_bits);
    }
#endif
    using Word = std::size_t;
    using namespace byte_words;
    for (; end - p >= static_cast<std::ptrdiff_t>(sizeof(Word)); p += sizeof(Word)) {
        const Word word = load<Word>(p);
        const Word plain = (printable_ascii_bytes(word) & ... & bytes_other_than(word, stops));
        if (!all(plain)) break;
    }
    return p;
}

// Names and white space have no wide step: they are short, and printable
// ASCII ends them in many places.
const unsigned char* skip_plain(const unsigned char* p, const unsigned char* end, std::uint8_t cls) {
    using namespace xml_byte;
    switch (cls) {
        case kText: return skip_printable_except<kText, '<', '&', ']'>(p, end);
        case kValue: return skip_printable_except<kValue, '<', '&', '"', '\''>(p, end);
        case kCdata: return skip_printable_except<kCdata, ']'>(p, end);
        case kComment: return skip_printable_except<kComment, '-'>(p, end);
        case kPi: return skip_printable_except<kPi, '?'>(p, end);
        default: return p;
    }
}

}  // namespace

// Wide steps over the plain bytes; where one stops at a byte of the class
// that is not plain (tab, line feed), up to sixteen bytes go one at a time
// and the wide steps go on after them.
const unsigned char* xml_skip_long_run(const unsigned char* p, const unsigned char* end, std::uint8_t cls) {
    for (;;) {
        p = skip_plain(p, end, cls);
        const unsigned char* const plain_end = p;
        while (p != end && xml_byte_is(*p, cls)) {
            ++p;
            if (p - plain_end >= 16) break;
        }
        if (p == end || !xml_byte_is(*p, cls)) return p;
    }
}

// ---- The scanners over the parser's document.

bool XmlParserSteps::at(const XmlPullParser& p, std::string_view literal) {
    return p.length_ - p.pos_ >= literal.size() && std::memcmp(p.doc_ + p.pos_, literal.data(), literal.size()) == 0;
}

// The document ends within the literal: what is left is a proper prefix of it.
bool XmlParserSteps::cut_short(const XmlPullParser& p, std::string_view literal) {
    const std::uint32_t left = p.length_ - p.pos_;
    return left < literal.size() && std::memcmp(p.doc_ + p.pos_, literal.data(), left) == 0;
}

bool XmlParserSteps::skip_multibyte_char(XmlPullParser& p) {
    char32_t code_point = 0;
    const auto n = static_cast<std::uint32_t>(utf8_decode_xml(p.doc_ + p.pos_, p.length_ - p.pos_, code_point));
    if (n == 0) return fail(p, XmlFault::kMalformedEncoding, p.pos_);
    if (code_point == 0xFFFE || code_point == 0xFFFF) {
        return fail(p, XmlFault::kForbiddenCharacter, p.pos_);
    }
    p.pos_ += n;
    return true;
}

bool XmlParserSteps::read_name_slowly(XmlPullParser& p, std::uint32_t start) {
    for (bool first = true;; first = false) {
        if (p.pos_ == p.length_) return first ? fail(p, XmlFault::kUnexpectedEnd, p.pos_) : true;
        const unsigned char b = p.doc_[p.pos_];
        if (b < 0x80) {
            if (!xml_byte_is(b, first ? xml_byte::kNameStart : xml_byte::kName)) break;
            ++p.pos_;
            continue;
        }
        char32_t code_point = 0;
        const auto n = static_cast<std::uint32_t>(utf8_decode_xml(p.doc_ + p.pos_, p.length_ - p.pos_, code_point));
        if (n == 0) return fail(p, XmlFault::kMalformedEncoding, p.pos_);
        if (!xml_is_name_code_point(code_point, first)) break;
        p.pos_ += n;
    }
    return p.pos_ == start ? fail(p, XmlFault::kBadName, p.pos_) : true;
}

}  // namespace ostrakon
