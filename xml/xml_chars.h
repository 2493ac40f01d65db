// The parser's character layer, shared by its source files: byte classes
// and the XML character and name rules. The parser's UTF-8 decoder,
// utf8_decode_xml, lives beside the library's others in runtime/utf8.h.
#pragma once

#include <array>
#include <cstdint>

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

extern const std::array<std::uint8_t, 256> kXmlByteClass;

bool xml_is_char(std::uint32_t code_point);
bool xml_is_name_code_point(std::uint32_t code_point, bool first);

// Writes the code point as UTF-8 (at most 4 bytes) and returns its length.
std::uint32_t xml_encode_utf8(std::uint32_t code_point, char* out);

}  // namespace ostrakon
