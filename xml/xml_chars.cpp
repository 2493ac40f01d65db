// Characters and names: the byte-class table and the scanners built on it
// and on the parser's UTF-8 decoder (modified UTF-8's surrogate pairs
// included).
#include <cstring>

#include "runtime/utf8.h"
#include "xml/xml_chars.h"
#include "xml/xml_parser.h"

namespace ostrakon {

namespace {

constexpr bool is_ascii_name_start(unsigned b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b == ':';
}

constexpr bool is_ascii_name(unsigned b) {
    return is_ascii_name_start(b) || (b >= '0' && b <= '9') || b == '-' || b == '.';
}

// Tab, line feed, carriage return and 0x20 to 0x7F are the ASCII characters
// XML allows; every other byte below 0x80 is a forbidden character.
constexpr bool is_legal_ascii(unsigned b) {
    return b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b < 0x80);
}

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

constexpr bool is_name_start_code_point(std::uint32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C ||
           c == 0x200D || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
           (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

}  // namespace

const std::array<std::uint8_t, 256> kXmlByteClass = make_byte_classes();

namespace {

// Past the bytes of the class, four at a time while they last: names and
// runs are short, and fewer loop tests mean fewer mispredicted exits.
const unsigned char* skip_class(const unsigned char* p, const unsigned char* end, std::uint8_t cls) {
    const auto& c = kXmlByteClass;
    while (end - p >= 4 && (c[p[0]] & c[p[1]] & c[p[2]] & c[p[3]] & cls)) p += 4;
    while (p != end && (c[*p] & cls)) ++p;
    return p;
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

// ---- The scanners over the parser's document.

bool XmlPullParser::at(std::string_view literal) const {
    return length_ - pos_ >= literal.size() &&
           std::memcmp(doc_ + pos_, literal.data(), literal.size()) == 0;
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

// The hot loops run on local pointers: a store to pos_ per byte would be
// needed otherwise, since the document's bytes may alias it.
bool XmlPullParser::skip_chars(std::uint8_t run_class) {
    const unsigned char* const end = doc_ + length_;
    for (;;) {
        const unsigned char* p = doc_ + pos_;
        p = skip_class(p, end, run_class);
        pos_ = static_cast<std::uint32_t>(p - doc_);
        if (p == end) return true;
        if (*p < 0x80) {
            return (kXmlByteClass[*p] & xml_byte::kLegal) ? true
                                                         : fail(XmlFault::kForbiddenCharacter, pos_);
        }
        if (!skip_multibyte_char()) return false;
    }
}

bool XmlPullParser::skip_space() {
    const unsigned char* const end = doc_ + length_;
    const unsigned char* p = doc_ + pos_;
    if (p == end || !(kXmlByteClass[*p] & xml_byte::kSpace)) return false;
    while (++p != end && (kXmlByteClass[*p] & xml_byte::kSpace)) {
    }
    pos_ = static_cast<std::uint32_t>(p - doc_);
    return true;
}

// ASCII names take the quick loop; the rest, and every fault, the slow one.
bool XmlPullParser::read_name() {
    const unsigned char* const end = doc_ + length_;
    const unsigned char* p = doc_ + pos_;
    if (p != end && (kXmlByteClass[*p] & xml_byte::kNameStart)) {
        p = skip_class(p + 1, end, xml_byte::kName);
        if (p == end || *p < 0x80) {
            pos_ = static_cast<std::uint32_t>(p - doc_);
            return true;
        }
    }
    return read_name_slowly(pos_);
}

bool XmlPullParser::read_name_slowly(std::uint32_t start) {
    for (bool first = true;; first = false) {
        if (pos_ == length_) return first ? fail(XmlFault::kUnexpectedEnd, pos_) : true;
        const unsigned char b = doc_[pos_];
        if (b < 0x80) {
            if (!(kXmlByteClass[b] & (first ? xml_byte::kNameStart : xml_byte::kName))) break;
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
