// Start tags, attributes and end tags. A start tag is checked whole before
// its event is delivered, so "START-OF-ELEMENT" always names a well-formed
// tag; the open elements' names stay in the document and are kept as
// offsets on a bounded stack.
#include "xml/xml_scanners.h"

namespace ostrakon {

// A tag with an ASCII name is read here, the usual one without attributes
// at once; a tag too deep or with another name, and every fault in the name,
// in full.
XmlEvent XmlPullParser::read_start_tag() {
    const unsigned char* const end = doc_ + length_;
    const unsigned char* const name = doc_ + pos_ + 1;
    const unsigned char* const name_end = xml_ascii_name_end(name, end);
    if (name_end == nullptr || depth_ == kXmlMaxDepth) return read_start_tag_in_full();
    const NameRef element{offset_of(name), static_cast<std::uint32_t>(name_end - name)};
    pos_ = offset_of(name_end);
    if (name_end != end && *name_end == '>') {
        ++pos_;
        return open_element(element, Phase::kContent);
    }
    return read_rest_of_start_tag(element);
}

XmlEvent XmlPullParser::read_start_tag_in_full() {
    if (depth_ == kXmlMaxDepth) return exception(XmlFault::kTooDeep, pos_);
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

XmlEvent XmlPullParser::open_element(NameRef element, Phase after) {
    open_offsets_[depth_] = element.offset;
    open_lengths_[depth_] = element.length;
    ++depth_;
    phase_ = after;
    return deliver(XmlEvent::kStartOfElement, doc_ + element.offset, element.length);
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
// returns false, having read nothing, for any other.
bool XmlPullParser::skip_plain_attribute_value() {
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

// The usual end tag, the open element's name and ">", is read here; every
// other one, and every fault, in full.
XmlEvent XmlPullParser::read_end_tag() {
    const NameRef open = innermost_open();
    const std::uint32_t name = pos_ + 2;
    if (length_ - name <= open.length || !xml_same_bytes(doc_ + name, doc_ + open.offset, open.length) ||
        doc_[name + open.length] != '>') {
        return read_end_tag_in_full();
    }
    pos_ = name + open.length + 1;
    return end_element();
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
    if (length_ - pos_ <= open.length) return false;
    const unsigned char* here = doc_ + pos_;
    if (!xml_same_bytes(here, doc_ + open.offset, open.length)) return false;
    const unsigned char after = here[open.length];
    return after < 0x80 && !xml_byte_is(after, xml_byte::kName);
}

XmlEvent XmlPullParser::end_element() {
    const NameRef open = innermost_open();
    --depth_;
    phase_ = depth_ == 0 ? Phase::kEpilog : Phase::kContent;
    return deliver(XmlEvent::kEndOfElement, doc_ + open.offset, open.length);
}

}  // namespace ostrakon
