// Start tags, attributes and end tags. A start tag is checked whole before
// its event is delivered, so "START-OF-ELEMENT" always names a well-formed
// tag; the open elements' names stay in the document and are kept as
// offsets on a bounded stack.
#include "xml_scanners.h"

namespace ostrakon {

XmlEvent XmlPullParser::read_start_tag_in_full() {
    if (!room_to_open()) return XmlParserSteps::exception(*this, XmlFault::kTooDeep, pos_);
    const std::uint32_t name = ++pos_;
    if (!XmlParserSteps::read_name(*this)) return XmlEvent::kException;
    return read_rest_of_start_tag({name, pos_ - name});
}

// Out of line, so that the usual tag's path saves no registers for it.
[[gnu::noinline]] XmlEvent XmlPullParser::read_rest_of_start_tag(NameRef element) {
    const Phase after = XmlParserSteps::read_attributes(*this);
    if (after == Phase::kFinished) return XmlEvent::kException;
    return open_element(element, after);
}

// The attributes and the tag's end; returns the phase after the tag: content,
// or the end of an empty element, or kFinished after a fault.
XmlParserSteps::Phase XmlParserSteps::read_attributes(XmlPullParser& p) {
    std::int32_t count = 0;
    for (;;) {
        const bool spaced = skip_space(p);
        if (p.pos_ == p.length_) return fault_phase(p, XmlFault::kUnexpectedEnd, p.pos_);
        if (p.doc_[p.pos_] == '>') {
            ++p.pos_;
            return Phase::kContent;
        }
        if (p.doc_[p.pos_] == '/') {
            if (++p.pos_ == p.length_) return fault_phase(p, XmlFault::kUnexpectedEnd, p.pos_);
            if (p.doc_[p.pos_] != '>') return fault_phase(p, XmlFault::kBadStartTag, p.pos_);
            ++p.pos_;
            return Phase::kEmptyElementEnd;
        }
        if (!spaced) return fault_phase(p, XmlFault::kBadStartTag, p.pos_);
        const std::uint32_t name = p.pos_;
        if (!read_name(p)) return Phase::kFinished;
        const NameRef attribute{name, p.pos_ - name};
        if (!note_attribute(p, attribute, count)) return Phase::kFinished;
        if (!skip_plain_attribute_value(p) && !skip_attribute_value(p)) return Phase::kFinished;
    }
}

// The usual form of the "=" and the value after an attribute's name, with
// no white space and plain characters in the value, is skipped at once;
// returns false, having read nothing, for any other. Inline, so that the
// compiler keeps it in read_attributes' loop.
inline bool XmlParserSteps::skip_plain_attribute_value(XmlPullParser& p) {
    const unsigned char* const end = p.doc_ + p.length_;
    const unsigned char* const equals = p.doc_ + p.pos_;
    if (end - equals < 2 || equals[0] != '=' || (equals[1] != '"' && equals[1] != '\'')) return false;
    const unsigned char* const close = xml_skip_class(equals + 2, end, xml_byte::kValue);
    if (close == end || *close != equals[1]) return false;
    p.pos_ = p.offset_of(close) + 1;
    return true;
}

// Refuses a repeated name; the names seen so far in this tag are kept as
// offsets, up to a fixed count.
bool XmlParserSteps::note_attribute(XmlPullParser& p, NameRef attribute, std::int32_t& count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const NameRef seen = p.attributes_[i];
        if (seen.length == attribute.length &&
            xml_same_bytes(p.doc_ + seen.offset, p.doc_ + attribute.offset, seen.length)) {
            return fail(p, XmlFault::kDuplicateAttribute, attribute.offset);
        }
    }
    if (count == kXmlMaxAttributes) return fail(p, XmlFault::kTooManyAttributes, attribute.offset);
    p.attributes_[count++] = attribute;
    return true;
}

// The "=" and the opening quote after a name, with white space around the
// "=", for an attribute and the XML declaration's pseudo-attributes alike.
bool XmlParserSteps::read_equals_and_quote(XmlPullParser& p, XmlFault bad, unsigned char& quote) {
    skip_space(p);
    if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
    if (p.doc_[p.pos_] != '=') return fail(p, bad, p.pos_);
    ++p.pos_;
    skip_space(p);
    if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
    quote = p.doc_[p.pos_];
    if (quote != '"' && quote != '\'') return fail(p, bad, p.pos_);
    ++p.pos_;
    return true;
}

// The "=" and the quoted value after an attribute's name.
bool XmlParserSteps::skip_attribute_value(XmlPullParser& p) {
    unsigned char quote = 0;
    if (!read_equals_and_quote(p, XmlFault::kBadAttribute, quote)) return false;
    for (;;) {
        if (!skip_chars(p, xml_byte::kValue)) return false;
        if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
        const unsigned char b = p.doc_[p.pos_];
        if (b == quote) {
            ++p.pos_;
            return true;
        }
        if (b == '<') return fail(p, XmlFault::kBadAttribute, p.pos_);
        if (b == '&') {
            const char* text = nullptr;
            std::size_t length = 0;
            if (!read_reference_text(p, text, length)) return false;
        } else {
            ++p.pos_;  // the other quote
        }
    }
}

// The end tag is compared with the open element's name first; only when
// that fails is its own name read, to tell the faults apart.
XmlEvent XmlPullParser::read_end_tag_in_full() {
    pos_ += 2;
    const std::uint32_t name = pos_;
    const NameRef open = innermost_open();
    if (!XmlParserSteps::closes(*this, open)) {
        if (!XmlParserSteps::read_name(*this)) return XmlEvent::kException;
        if (pos_ == length_) return XmlParserSteps::exception(*this, XmlFault::kUnexpectedEnd, pos_);
        return XmlParserSteps::exception(*this, XmlFault::kMismatchedEndTag, name);
    }
    pos_ += open.length;
    XmlParserSteps::skip_space(*this);
    if (pos_ == length_) return XmlParserSteps::exception(*this, XmlFault::kUnexpectedEnd, pos_);
    if (doc_[pos_] != '>') return XmlParserSteps::exception(*this, XmlFault::kBadEndTag, pos_);
    ++pos_;
    return end_element();
}

// Whether the open element's name comes next, and no name character after it.
bool XmlParserSteps::closes(XmlPullParser& p, NameRef open) {
    if (!p.names_at(p.pos_, open)) return false;
    const unsigned char after = p.doc_[p.pos_ + open.length];
    return after < 0x80 && !xml_byte_is(after, xml_byte::kName);
}

}  // namespace ostrakon
