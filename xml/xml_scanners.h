// Internal to the parser: its scanners over its own document, inline as
// they run inside every event; each moves pos_ past what it read and returns
// false after a fault. The loops run on local pointers: a store to pos_ per
// byte would be needed otherwise, since the document's bytes may alias it.
#pragma once

#include "xml/xml_chars.h"
#include "xml/xml_parser.h"
#include "xml_steps.h"

namespace ostrakon {

// Past the characters of the run's class and the multi-byte characters in
// it, up to the end, a byte that ends the run (left for the caller) or a
// fault.
inline bool XmlParserSteps::skip_chars(XmlPullParser& p, std::uint8_t run_class) {
    const unsigned char* const end = p.doc_ + p.length_;
    for (;;) {
        const unsigned char* here = p.doc_ + p.pos_;
        here = run_class == xml_byte::kText ? xml_skip_text(here, end) : xml_skip_long_run(here, end, run_class);
        p.pos_ = p.offset_of(here);
        if (here == end) return true;
        if (*here < 0x80)
            return xml_byte_is(*here, xml_byte::kLegal) || fail(p, XmlFault::kForbiddenCharacter, p.pos_);
        if (!skip_multibyte_char(p)) return false;
    }
}

// Returns whether there was any white space.
inline bool XmlParserSteps::skip_space(XmlPullParser& p) {
    const unsigned char* const start = p.doc_ + p.pos_;
    const unsigned char* const after = xml_skip_space(start, p.doc_ + p.length_);
    p.pos_ = p.offset_of(after);
    return after != start;
}

// ASCII names take the quick loop; the rest, and every fault, the slow one.
inline bool XmlParserSteps::read_name(XmlPullParser& p) {
    if (const unsigned char* after = xml_ascii_name_end(p.doc_ + p.pos_, p.doc_ + p.length_)) {
        p.pos_ = p.offset_of(after);
        return true;
    }
    return read_name_slowly(p, p.pos_);
}

}  // namespace ostrakon
