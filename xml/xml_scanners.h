// Internal to the parser: its scanners over its own document, inline as
// they run inside every event; each moves pos_ past what it read and returns
// false after a fault. The loops run on local pointers: a store to pos_ per
// byte would be needed otherwise, since the document's bytes may alias it.
#pragma once

#include "xml/xml_chars.h"
#include "xml/xml_parser.h"

namespace ostrakon {

// Past the characters of the run's class and the multi-byte characters in
// it, up to the end, a byte that ends the run (left for the caller) or a
// fault.
inline bool XmlPullParser::skip_chars(std::uint8_t run_class) {
    const unsigned char* const end = doc_ + length_;
    for (;;) {
        const unsigned char* p = doc_ + pos_;
        p = run_class == xml_byte::kText ? xml_skip_text(p, end) : xml_skip_long_run(p, end, run_class);
        pos_ = offset_of(p);
        if (p == end) return true;
        if (*p < 0x80) return xml_byte_is(*p, xml_byte::kLegal) || fail(XmlFault::kForbiddenCharacter, pos_);
        if (!skip_multibyte_char()) return false;
    }
}

// Returns whether there was any white space.
inline bool XmlPullParser::skip_space() {
    const unsigned char* const p = doc_ + pos_;
    const unsigned char* const after = xml_skip_space(p, doc_ + length_);
    pos_ = offset_of(after);
    return after != p;
}

// ASCII names take the quick loop; the rest, and every fault, the slow one.
inline bool XmlPullParser::read_name() {
    if (const unsigned char* after = xml_ascii_name_end(doc_ + pos_, doc_ + length_)) {
        pos_ = offset_of(after);
        return true;
    }
    return read_name_slowly(pos_);
}

}  // namespace ostrakon
