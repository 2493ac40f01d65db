// Start tags, attributes and end tags. A start tag is checked whole before
// its event is delivered, so "START-OF-ELEMENT" always names a well-formed
// tag; the open elements' names stay in the document and are kept as
// offsets on a bounded stack.
#include <cstring>

#include "xml/xml_chars.h"
#include "xml/xml_parser.h"

namespace ostrakon {

XmlEvent XmlPullParser::read_start_tag() {
    if (depth_ == kXmlMaxDepth) return exception(XmlFault::kTooDeep, pos_);
    const std::uint32_t name = ++pos_;
    if (!read_name()) return XmlEvent::kException;
    const NameRef element{name, pos_ - name};
    bool empty = false;
    if (pos_ < length_ && doc_[pos_] == '>') {
        ++pos_;  // the usual tag, without attributes
    } else if (!check_attributes(empty)) {
        return XmlEvent::kException;
    }
    open_elements_[depth_++] = element;
    phase_ = empty ? Phase::kEmptyElementEnd : Phase::kContent;
    return deliver(XmlEvent::kStartOfElement, doc_ + element.offset, element.length);
}

bool XmlPullParser::check_attributes(bool& empty) {
    std::int32_t count = 0;
    for (;;) {
        const bool spaced = skip_space();
        if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
        if (doc_[pos_] == '>') {
            ++pos_;
            empty = false;
            return true;
        }
        if (doc_[pos_] == '/') {
            if (++pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
            if (doc_[pos_] != '>') return fail(XmlFault::kBadStartTag, pos_);
            ++pos_;
            empty = true;
            return true;
        }
        if (!spaced) return fail(XmlFault::kBadStartTag, pos_);
        const std::uint32_t name = pos_;
        if (!read_name()) return false;
        const NameRef attribute{name, pos_ - name};
        if (!note_attribute(attribute, count)) return false;
        if (!skip_attribute_value()) return false;
    }
}

// Refuses a repeated name; the names seen so far in this tag are kept as
// offsets, up to a fixed count.
bool XmlPullParser::note_attribute(NameRef attribute, std::int32_t& count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const NameRef seen = attributes_[i];
        if (seen.length == attribute.length &&
            std::memcmp(doc_ + seen.offset, doc_ + attribute.offset, seen.length) == 0) {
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
XmlEvent XmlPullParser::read_end_tag() {
    pos_ += 2;
    const std::uint32_t name = pos_;
    const NameRef open = open_elements_[depth_ - 1];
    if (!closes(open)) {
        if (!read_name()) return XmlEvent::kException;
        if (pos_ == length_) return exception(XmlFault::kUnexpectedEnd, pos_);
        return exception(XmlFault::kMismatchedEndTag, name);
    }
    pos_ += open.length;
    if (doc_[pos_] != '>') {
        skip_space();
        if (pos_ == length_) return exception(XmlFault::kUnexpectedEnd, pos_);
        if (doc_[pos_] != '>') return exception(XmlFault::kBadEndTag, pos_);
    }
    ++pos_;
    return end_element();
}

// Whether the open element's name comes next, and no name character after it.
bool XmlPullParser::closes(NameRef open) const {
    if (length_ - pos_ <= open.length) return false;
    const unsigned char* here = doc_ + pos_;
    const unsigned char* name = doc_ + open.offset;
    std::uint32_t i = 0;
    for (; i + 8 <= open.length; i += 8) {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, here + i, 8);
        std::memcpy(&b, name + i, 8);
        if (a != b) return false;
    }
    for (; i < open.length; ++i) {
        if (here[i] != name[i]) return false;
    }
    const unsigned char after = here[open.length];
    return after < 0x80 && !(kXmlByteClass[after] & xml_byte::kName);
}

XmlEvent XmlPullParser::end_element() {
    const NameRef open = open_elements_[--depth_];
    phase_ = depth_ == 0 ? Phase::kEpilog : Phase::kContent;
    return deliver(XmlEvent::kEndOfElement, doc_ + open.offset, open.length);
}

}  // namespace ostrakon
