// Start tags, attributes and end tags. A start tag is checked whole before
// its event is delivered, so "START-OF-ELEMENT" always names a well-formed
// tag; the open elements' names stay in the document and are kept as
// offsets on a bounded stack.
#include "xml_scanners.h"

namespace ostrakon {

XmlEvent XmlPullParser::read_start_tag_in_full() {
    if (!room_to_open()) return exception(XmlFault::kTooDeep, pos_);
    const std::uint32_t name = ++pos_;
    if (!read_name()) return XmlEvent::kException;
    return read_rest_of_start_tag({name, pos_ - name});
}

// Out of line, so that the usual tag's path saves no registers for it.
[[gnu::noinline]] XmlEvent XmlPullParser::read_rest_of_start_tag(NameRef element) {
    const Phase after = read_attributes();
    if (after == Phase::kFinished) return XmlEvent::kException;
    return open_element(element, after);
}

// The attributes and the tag's end; returns the phase after the tag: content,
// or the end of an empty element, or kFinished after a fault.
XmlPullParser::Phase XmlPullParser::read_attributes() {
    std::int32_t count = 0;
    for (;;) {
        const bool spaced = skip_space();
        if (pos_ == length_) return fault_phase(XmlFault::kUnexpectedEnd, pos_);
        if (doc_[pos_] == '>') {
            ++pos_;
            return Phase::kContent;
        }
        if (doc_[pos_] == '/') {
            if (++pos_ == length_) return fault_phase(XmlFault::kUnexpectedEnd, pos_);
            if (doc_[pos_] != '>') return fault_phase(XmlFault::kBadStartTag, pos_);
            ++pos_;
            return Phase::kEmptyElementEnd;
        }
        if (!spaced) return fault_phase(XmlFault::kBadStartTag, pos_);
        const std::uint32_t name = pos_;
        if (!read_name()) return Phase::kFinished;
        const NameRef attribute{name, pos_ - name};
        if (!note_attribute(attribute, count)) return Phase::kFinished;
        if (!skip_plain_attribute_value() && !skip_attribute_value()) return Phase::kFinished;
    }
}

// The usual form of the "=" and the value after an attribute's name, with
// no white space and plain characters in the value, is skipped at once;
// returns false, having read nothing, for any other. Inline, so that the
// compiler keeps it in read_attributes' loop.
inline bool XmlPullParser::skip_plain_attribute_value() {
    const unsigned char* const end = doc_ + length_;
    const unsigned char* const equals = doc_ + pos_;
    if (end - equals < 2 || equals[0] != '=' || (equals[1] != '"' && equals[1] != '\'')) return false;
    const unsigned char* const close = xml_skip_class(equals + 2, end, xml_byte::kValue);
    if (close == end || *close != equals[1]) return false;
    pos_ = offset_of(close) + 1;
    return true;
}

// Refuses a repeated name; the names seen so far in this tag are kept as
// offsets, up to a fixed count.
bool XmlPullParser::note_attribute(NameRef attribute, std::int32_t& count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const NameRef seen = attributes_[i];
        if (seen.length == attribute.length &&
            xml_same_bytes(doc_ + seen.offset, doc_ + attribute.offset, seen.length)) {
            return fail(XmlFault::kDuplicateAttribute, attribute.offset);
        }
    }
    if (count == kXmlMaxAttributes) return fail(XmlFault::kTooManyAttributes, attribute.offset);
    attributes_[count++] = attribute;
    return true;
}

// The "=" and the quoted value after an attribute's name.
bool XmlPullParser::skip_attribute_value() {
    skip_space();
    if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
    if (doc_[pos_] != '=') return fail(XmlFault::kBadAttribute, pos_);
    ++pos_;
    skip_space();
    if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
    const unsigned char quote = doc_[pos_];
    if (quote != '"' && quote != '\'') return fail(XmlFault::kBadAttribute, pos_);
    ++pos_;
    for (;;) {
        if (!skip_chars(xml_byte::kValue)) return false;
        if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
        const unsigned char b = doc_[pos_];
        if (b == quote) {
            ++pos_;
            return true;
        }
        if (b == '<') return fail(XmlFault::kBadAttribute, pos_);
        if (b == '&') {
            const char* text = nullptr;
            std::size_t length = 0;
            if (!read_reference_text(text, length)) return false;
        } else {
            ++pos_;  // the other quote
        }
    }
}

// The end tag is compared with the open element's name first; only when
// that fails is its own name read, to tell the faults apart.
XmlEvent XmlPullParser::read_end_tag_in_full() {
    pos_ += 2;
    const std::uint32_t name = pos_;
    const NameRef open = innermost_open();
    if (!closes(open)) {
        if (!read_name()) return XmlEvent::kException;
        if (pos_ == length_) return exception(XmlFault::kUnexpectedEnd, pos_);
        return exception(XmlFault::kMismatchedEndTag, name);
    }
    pos_ += open.length;
    skip_space();
    if (pos_ == length_) return exception(XmlFault::kUnexpectedEnd, pos_);
    if (doc_[pos_] != '>') return exception(XmlFault::kBadEndTag, pos_);
    ++pos_;
    return end_element();
}

// Whether the open element's name comes next, and no name character after it.
bool XmlPullParser::closes(NameRef open) const {
    if (!names_at(pos_, open)) return false;
    const unsigned char after = doc_[pos_ + open.length];
    return after < 0x80 && !xml_byte_is(after, xml_byte::kName);
}

}  // namespace ostrakon
