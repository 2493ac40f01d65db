// Character content inside the root element: runs of text, references and
// CDATA sections, with line ends read as LF. Markup that gives no event is
// read in a loop, never by a call per piece: the stack stays the same
// whatever the document holds.
#include <string_view>

#include "xml_scanners.h"

namespace ostrakon {

namespace {

struct PredefinedEntity {
    std::string_view name;
    std::string_view text;
};

constexpr PredefinedEntity kPredefinedEntities[] = {
    {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"apos", "'"}, {"quot", "\""},
};

}  // namespace

XmlEvent XmlPullParser::next_in_content_in_full() {
    for (;;) {
        if (pos_ == length_) return XmlParserSteps::exception(*this, XmlFault::kUnexpectedEnd, pos_);
        const unsigned char b = doc_[pos_];
        if (b == '&') return read_reference();
        if (b != '<') return read_text();
        switch (pos_ + 1 < length_ ? doc_[pos_ + 1] : 0) {
            case '/': return read_end_tag();
            case '?':
                if (!XmlParserSteps::skip_processing_instruction(*this)) return XmlEvent::kException;
                break;
            case '!':
                if (XmlParserSteps::at(*this, "<![CDATA[")) {
                    pos_ += 9;
                    if (pos_ == length_) return XmlParserSteps::exception(*this, XmlFault::kUnexpectedEnd, pos_);
                    if (XmlParserSteps::at(*this, "]]>")) {
                        pos_ += 3;  // an empty section: no event, read on
                        break;
                    }
                    phase_ = Phase::kCdata;
                    return read_characters(xml_byte::kCdata);
                }
                if (XmlParserSteps::cut_short(*this, "<![CDATA["))
                    return XmlParserSteps::exception(*this, XmlFault::kUnexpectedEnd, length_);
                if (!XmlParserSteps::skip_misc(*this)) return XmlEvent::kException;
                break;
            default: return read_start_tag();
        }
    }
}

// After a run of a CDATA section. Content never calls this, so the calls
// stay two deep whatever the document holds.
XmlEvent XmlParserSteps::next_in_cdata(XmlPullParser& p) {
    if (p.pos_ == p.length_) return exception(p, XmlFault::kUnexpectedEnd, p.pos_);
    if (!at(p, "]]>")) return p.read_characters(xml_byte::kCdata);
    p.pos_ += 3;
    p.phase_ = Phase::kContent;
    return p.next_in_content();
}

// One run of text or of a CDATA section, up to the next byte that the run's
// class leaves out. A CR starts a run of its own: with an LF after it the LF
// stands for both, alone it reads as an LF.
XmlEvent XmlPullParser::read_characters(std::uint8_t run_class) {
    std::uint32_t start = pos_;
    if (doc_[pos_] == '\r') {
        ++pos_;
        if (pos_ == length_ || doc_[pos_] != '\n') {
            return deliver(XmlEvent::kContentCharacters, "\n", 1);
        }
        start = pos_;
        ++pos_;
    }
    for (;;) {
        if (!XmlParserSteps::skip_chars(*this, run_class)) return XmlEvent::kException;
        if (pos_ == length_ || doc_[pos_] != ']') break;
        if (XmlParserSteps::at(*this, "]]>")) {
            if (run_class == xml_byte::kText)
                return XmlParserSteps::exception(*this, XmlFault::kCdataEndInContent, pos_);
            break;
        }
        ++pos_;
    }
    return deliver(XmlEvent::kContentCharacters, doc_ + start, pos_ - start);
}

XmlEvent XmlPullParser::read_reference() {
    const char* text = nullptr;
    std::size_t length = 0;
    if (!XmlParserSteps::read_reference_text(*this, text, length)) return XmlEvent::kException;
    return deliver(XmlEvent::kContentCharacters, text, length);
}

// The text a reference at "&" stands for: a predefined entity's constant, or
// the referenced character in the parser's own buffer.
bool XmlParserSteps::read_reference_text(XmlPullParser& p, const char*& text, std::size_t& length) {
    const std::uint32_t amp = p.pos_++;
    if (p.pos_ < p.length_ && p.doc_[p.pos_] == '#') {
        std::uint32_t code_point = 0;
        if (!read_character_reference(p, amp, code_point)) return false;
        text = p.reference_text_;
        length = xml_encode_utf8(code_point, p.reference_text_);
        return true;
    }
    const std::uint32_t name = p.pos_;
    if (!read_name(p)) return false;
    if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
    if (p.doc_[p.pos_] != ';') return fail(p, XmlFault::kBadReference, amp);
    const std::string_view entity{reinterpret_cast<const char*>(p.doc_) + name, p.pos_ - name};
    for (const auto& predefined : kPredefinedEntities) {
        if (entity == predefined.name) {
            ++p.pos_;
            text = predefined.text.data();
            length = predefined.text.size();
            return true;
        }
    }
    return fail(p, XmlFault::kUndeclaredEntity, amp);
}

// "&#" digits ";" or "&#x" hex digits ";", naming a character XML allows.
bool XmlParserSteps::read_character_reference(XmlPullParser& p, std::uint32_t amp, std::uint32_t& code_point) {
    ++p.pos_;
    const bool hex = p.pos_ < p.length_ && p.doc_[p.pos_] == 'x';
    if (hex) ++p.pos_;
    const std::uint32_t digits = p.pos_;
    std::uint32_t value = 0;
    for (; p.pos_ < p.length_; ++p.pos_) {
        const unsigned char b = p.doc_[p.pos_];
        std::uint32_t digit = 0;
        if (b >= '0' && b <= '9') {
            digit = b - '0';
        } else if (hex && (b | 0x20) >= 'a' && (b | 0x20) <= 'f') {
            digit = (b | 0x20) - 'a' + 10u;
        } else {
            break;
        }
        // Past the last code point the value only has to stay out of range.
        value = value > 0x10FFFF ? value : value * (hex ? 16u : 10u) + digit;
    }
    if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
    if (p.pos_ == digits || p.doc_[p.pos_] != ';' || !xml_is_char(value)) {
        return fail(p, XmlFault::kBadReference, amp);
    }
    ++p.pos_;
    code_point = value;
    return true;
}

}  // namespace ostrakon
