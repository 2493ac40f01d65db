// Characters and names: the XML character and name rules, and the
// scanners' slow paths, built on the parser's UTF-8 decoder (modified
// UTF-8's surrogate pairs included).
#include <cstring>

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

const unsigned char* xml_skip_long_text(const unsigned char* p, const unsigned char* end) {
    using namespace xml_word;
    while (end - p >= kWordBytes && byte_words::all(plain_text_bytes(byte_words::load<Word>(p)))) p += kWordBytes;
    while (p != end && xml_byte_is(*p, xml_byte::kText)) ++p;
    return p;
}

// ---- The scanners over the parser's document.

bool XmlPullParser::at(std::string_view literal) const {
    return length_ - pos_ >= literal.size() && std::memcmp(doc_ + pos_, literal.data(), literal.size()) == 0;
}

// The document ends within the literal: what is left is a proper prefix of it.
bool XmlPullParser::cut_short(std::string_view literal) const {
    const std::uint32_t left = length_ - pos_;
    return left < literal.size() && std::memcmp(doc_ + pos_, literal.data(), left) == 0;
}

bool XmlPullParser::skip_multibyte_char() {
    char32_t code_point = 0;
    const auto n = static_cast<std::uint32_t>(utf8_decode_xml(doc_ + pos_, length_ - pos_, code_point));
    if (n == 0) return fail(XmlFault::kMalformedEncoding, pos_);
    if (code_point == 0xFFFE || code_point == 0xFFFF) {
        return fail(XmlFault::kForbiddenCharacter, pos_);
    }
    pos_ += n;
    return true;
}

bool XmlPullParser::read_name_slowly(std::uint32_t start) {
    for (bool first = true;; first = false) {
        if (pos_ == length_) return first ? fail(XmlFault::kUnexpectedEnd, pos_) : true;
        const unsigned char b = doc_[pos_];
        if (b < 0x80) {
            if (!xml_byte_is(b, first ? xml_byte::kNameStart : xml_byte::kName)) break;
            ++pos_;
            continue;
        }
        char32_t code_point = 0;
        const auto n = static_cast<std::uint32_t>(utf8_decode_xml(doc_ + pos_, length_ - pos_, code_point));
        if (n == 0) return fail(XmlFault::kMalformedEncoding, pos_);
        if (!xml_is_name_code_point(code_point, first)) break;
        pos_ += n;
    }
    return pos_ == start ? fail(XmlFault::kBadName, pos_) : true;
}

}  // namespace ostrakon
