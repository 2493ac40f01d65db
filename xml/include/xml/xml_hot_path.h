// The parser's usual steps, inline so that they run inside the caller's
// event loop: the dispatch of next(), the root's start tag with nothing
// before it, a run of text up to markup, a start tag with an ASCII name and
// no attributes, and the end tag of the open element. Every other step, and
// every fault, is a call to the full path out of line, so a caller's loop
// holds only these short paths and the stack stays as shallow as with every
// step out of line. A short path tests only what tells it from the full one;
// a bound it shares with it is a predicate of the parser's, written once.
// Included by xml_parser.h alone.
#pragma once

#include "xml/xml_chars.h"
#include "xml/xml_parser.h"

namespace ostrakon {

inline XmlEvent XmlPullParser::next() {
    // Most events come from inside the root element.
    if (phase_ == Phase::kContent) return next_in_content();
    // The usual prolog is the root's start tag alone; reading it sets the
    // phase after it.
    if (phase_ == Phase::kProlog && starts_element()) return read_start_tag();
    return next_outside_content();
}

// Whether "<" and a name's first byte come next: the root element's start
// tag, in a document without a document type declaration.
inline bool XmlPullParser::starts_element() const {
    return length_ - pos_ >= 2 && doc_[pos_] == '<' &&
           (doc_[pos_ + 1] >= 0x80 || xml_byte_is(doc_[pos_ + 1], xml_byte::kNameStart));
}

inline std::uint32_t XmlPullParser::offset_of(const unsigned char* p) const {
    return static_cast<std::uint32_t>(p - doc_);
}

// Text, a reference, a start tag or an end tag is read from here; markup that
// gives no event, a CDATA section and the end of the document go the whole way.
inline XmlEvent XmlPullParser::next_in_content() {
    if (length_ - pos_ >= 2) {
        const unsigned char b = doc_[pos_];
        if (b == '&') return read_reference();
        if (b != '<') return read_text();
        const unsigned char after = doc_[pos_ + 1];
        if (after == '/') return read_end_tag();
        if (after != '?' && after != '!') return read_start_tag();
    }
    return next_in_content_in_full();
}

// A run of text up to markup or a reference, as most runs are, is read
// here; every other run, and every fault, in full.
inline XmlEvent XmlPullParser::read_text() {
    const unsigned char* const end = doc_ + length_;
    const unsigned char* const start = doc_ + pos_;
    const unsigned char* const stop = xml_skip_text(start, end);
    if (stop == start || stop == end || (*stop != '<' && *stop != '&')) return read_characters(xml_byte::kText);
    pos_ = offset_of(stop);
    return deliver(XmlEvent::kContentCharacters, start, static_cast<std::size_t>(stop - start));
}

// A tag with an ASCII name is read here, the usual one without attributes
// at once; a tag too deep or with another name, and every fault in the name,
// in full.
inline XmlEvent XmlPullParser::read_start_tag() {
    const unsigned char* const end = doc_ + length_;
    const unsigned char* const name = doc_ + pos_ + 1;
    const unsigned char* const name_end = xml_ascii_name_end(name, end);
    if (name_end == nullptr || !room_to_open()) return read_start_tag_in_full();
    const NameRef element{offset_of(name), static_cast<std::uint32_t>(name_end - name)};
    pos_ = offset_of(name_end);
    if (name_end != end && *name_end == '>') {
        ++pos_;
        return open_element(element, Phase::kContent);
    }
    return read_rest_of_start_tag(element);
}

// Whether the name and at least one byte after it come at `at`.
inline bool XmlPullParser::names_at(std::uint32_t at, NameRef name) const {
    return length_ - at > name.length && xml_same_bytes(doc_ + at, doc_ + name.offset, name.length);
}

inline XmlEvent XmlPullParser::open_element(NameRef element, Phase after) {
    open_offsets_[depth_] = element.offset;
    open_lengths_[depth_] = element.length;
    ++depth_;
    phase_ = after;
    return deliver(XmlEvent::kStartOfElement, doc_ + element.offset, element.length);
}

// The usual end tag, the open element's name and ">", is read here; every
// other one, and every fault, in full.
inline XmlEvent XmlPullParser::read_end_tag() {
    const NameRef open = innermost_open();
    const std::uint32_t name = pos_ + 2;
    if (!names_at(name, open) || doc_[name + open.length] != '>') return read_end_tag_in_full();
    pos_ = name + open.length + 1;
    return end_element();
}

inline XmlEvent XmlPullParser::end_element() {
    const NameRef open = innermost_open();
    --depth_;
    phase_ = depth_ == 0 ? Phase::kEpilog : Phase::kContent;
    return deliver(XmlEvent::kEndOfElement, doc_ + open.offset, open.length);
}

}  // namespace ostrakon
