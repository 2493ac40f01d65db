// The prolog and the epilog: the XML declaration, comments and processing
// instructions, which are checked and give no event.
#include "xml_scanners.h"

namespace ostrakon {

namespace {

// Setting bit 0x20 folds ASCII case, so "xml", "XML" and "xMl" all match. The size test keeps
// longer targets such as "xml-stylesheet" allowed.
bool is_reserved_target(std::string_view target) {
    return target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "1." followed by at least one digit.
bool is_version_number(std::string_view v) {
    // The size test comes first, so the two index reads stay in range: "1.0" passes, "1." is
    // refused.
    if (v.size() < 3 || v[0] != '1' || v[1] != '.') return false;
    for (const char c : v.substr(2)) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// A letter, then letters, digits, ".", "_" and "-".
bool is_encoding_name(std::string_view v) {
    if (v.empty() || !is_letter(v[0])) return false;
    for (const char c : v) {
        if (!is_letter(c) && !is_digit(c) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace

// Reports a fault that begin() recorded, before any byte is read. After a byte order mark pos_ is
// 3, not 0, so fault offsets count the mark.
XmlEvent XmlParserSteps::start_document(XmlPullParser& p) {
    if (p.failed()) return exception(p, p.fault_, 0);
    if (at(p, "\xEF\xBB\xBF")) p.pos_ = 3;
    p.phase_ = Phase::kProlog;
    return p.deliver(XmlEvent::kStartOfDocument, nullptr, 0);
}

XmlEvent XmlParserSteps::next_in_prolog(XmlPullParser& p) {
    // White space must follow, or "<?xml-stylesheet" would be taken for the declaration. Input
    // ending right after "<?xml" goes in too and is reported there as an unexpected end. The test
    // runs once, ahead of the loop, so a declaration after a space or comment is refused as a
    // reserved target.
    if (at(p, "<?xml") && (p.length_ - p.pos_ == 5 || xml_byte_is(p.doc_[p.pos_ + 5], xml_byte::kSpace))) {
        if (!read_xml_declaration(p)) return XmlEvent::kException;
    }
    for (;;) {
        skip_space(p);
        if (p.pos_ == p.length_) return exception(p, XmlFault::kUnexpectedEnd, p.pos_);
        if (p.starts_element()) break;
        if (at(p, "<!DOCTYPE")) return exception(p, XmlFault::kDoctypeRefused, p.pos_);
        // Must precede skip_misc(), which would call input ending in "<!DOC" bad markup.
        if (cut_short(p, "<!DOCTYPE")) return exception(p, XmlFault::kUnexpectedEnd, p.length_);
        if (at(p, "<?") || at(p, "<!")) {
            if (!skip_misc(p)) return XmlEvent::kException;
            continue;
        }
        if (p.doc_[p.pos_] != '<' || at(p, "</")) return misplaced_content(p);
        break;
    }
    // Set before the tag is read: a fault in the tag sets kFinished, which a later store would
    // overwrite.
    p.phase_ = Phase::kContent;
    return p.read_start_tag();
}

XmlEvent XmlParserSteps::next_in_epilog(XmlPullParser& p) {
    for (;;) {
        skip_space(p);
        if (p.pos_ == p.length_) {
            p.phase_ = Phase::kFinished;
            return p.deliver(XmlEvent::kEndOfDocument, nullptr, 0);
        }
        // A second root element lands here as well, since "<b>" opens with neither literal.
        if (!at(p, "<?") && !at(p, "<!")) return misplaced_content(p);
        if (!skip_misc(p)) return XmlEvent::kException;
    }
}

// Something other than markup outside the root element; a fault in its
// characters' encoding takes precedence.
XmlEvent XmlParserSteps::misplaced_content(XmlPullParser& p) {
    // skip_chars() moves pos_ over multi-byte characters, so the offset to report is saved first.
    const std::uint32_t start = p.pos_;
    if (!skip_chars(p, 0)) return XmlEvent::kException;
    return exception(p, XmlFault::kMisplacedContent, start);
}

// A comment or a processing instruction at "<?" or "<!"; any other "<!" is
// refused. Content reads its CDATA sections before it comes here.
bool XmlParserSteps::skip_misc(XmlPullParser& p) {
    if (at(p, "<?")) return skip_processing_instruction(p);
    if (at(p, "<!--")) return skip_comment(p);
    if (at(p, "<![CDATA[")) return fail(p, XmlFault::kMisplacedContent, p.pos_);
    // Tested after the whole literals: "<!-" at the end of input is an unexpected end, while "<!x"
    // is bad markup.
    if (cut_short(p, "<!--") || cut_short(p, "<![CDATA[")) return fail(p, XmlFault::kUnexpectedEnd, p.length_);
    return fail(p, XmlFault::kBadMarkup, p.pos_);
}

bool XmlParserSteps::skip_comment(XmlPullParser& p) {
    // Stepping over all four bytes keeps the opening hyphens from closing the comment, so "<!-->"
    // is still open.
    p.pos_ += 4;
    for (;;) {
        if (!skip_chars(p, xml_byte::kComment)) return false;
        if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
        if (at(p, "-->")) {
            p.pos_ += 3;
            return true;
        }
        // Comes before the "--" test, because a final "--" could still have become "-->". With
        // more input after it, "--" is a fault, so "--->" is refused too.
        if (cut_short(p, "-->")) return fail(p, XmlFault::kUnexpectedEnd, p.length_);
        if (at(p, "--")) return fail(p, XmlFault::kBadComment, p.pos_);
        ++p.pos_;
    }
}

bool XmlParserSteps::skip_processing_instruction(XmlPullParser& p) {
    p.pos_ += 2;
    const std::uint32_t target = p.pos_;
    if (!read_name(p)) return false;
    if (is_reserved_target({reinterpret_cast<const char*>(p.doc_) + target, p.pos_ - target})) {
        return fail(p, XmlFault::kBadProcessingInstruction, target);
    }
    // A target may be closed at once, as in "<?a?>"; otherwise white space must part it from its
    // data.
    if (!at(p, "?>")) {
        if (p.pos_ == p.length_ || cut_short(p, "?>")) return fail(p, XmlFault::kUnexpectedEnd, p.length_);
        if (!skip_space(p)) return fail(p, XmlFault::kBadProcessingInstruction, p.pos_);
    }
    for (;;) {
        if (!skip_chars(p, xml_byte::kPi)) return false;
        if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
        if (at(p, "?>")) {
            p.pos_ += 2;
            return true;
        }
        ++p.pos_;
    }
}

// The three reads fix the order. An absent name consumes nothing, so the next is tried at the same
// place; with "standalone" ahead of "encoding", the latter is left over and fails the "?>" test.
bool XmlParserSteps::read_xml_declaration(XmlPullParser& p) {
    p.pos_ += 5;
    std::string_view version, encoding, standalone;
    if (!read_pseudo_attribute(p, "version", version)) return false;
    if (version.data() == nullptr) return fail(p, XmlFault::kBadXmlDeclaration, p.pos_);
    if (!is_version_number(version)) return fail(p, XmlFault::kBadXmlDeclaration, p.offset_of(version));
    if (!read_pseudo_attribute(p, "encoding", encoding)) return false;
    // A null pointer means absent. An empty value has a pointer into the document, so encoding=""
    // is checked and refused.
    if (encoding.data() != nullptr && !is_encoding_name(encoding)) {
        return fail(p, XmlFault::kBadXmlDeclaration, p.offset_of(encoding));
    }
    if (!read_pseudo_attribute(p, "standalone", standalone)) return false;
    if (standalone.data() != nullptr && standalone != "yes" && standalone != "no") {
        return fail(p, XmlFault::kBadXmlDeclaration, p.offset_of(standalone));
    }
    skip_space(p);
    if (p.pos_ == p.length_ || cut_short(p, "?>")) return fail(p, XmlFault::kUnexpectedEnd, p.length_);
    if (!at(p, "?>")) return fail(p, XmlFault::kBadXmlDeclaration, p.pos_);
    p.pos_ += 2;
    return true;
}

// White space, the name, "=" and a quoted value; leaves value null and the
// position unchanged when the name does not come next.
bool XmlParserSteps::read_pseudo_attribute(XmlPullParser& p, std::string_view name, std::string_view& value) {
    // Saved ahead of the white space: if only the name were given back, the next pseudo-attribute
    // would find no space before it and count as absent.
    const std::uint32_t start = p.pos_;
    const bool spaced = skip_space(p);
    if (p.pos_ == p.length_ || cut_short(p, name)) return fail(p, XmlFault::kUnexpectedEnd, p.length_);
    if (!spaced || !at(p, name)) {
        p.pos_ = start;
        return true;
    }
    p.pos_ += static_cast<std::uint32_t>(name.size());
    unsigned char quote = 0;
    if (!read_equals_and_quote(p, XmlFault::kBadXmlDeclaration, quote)) return false;
    const std::uint32_t value_start = p.pos_;
    while (p.pos_ < p.length_ && p.doc_[p.pos_] != quote) ++p.pos_;
    if (p.pos_ == p.length_) return fail(p, XmlFault::kUnexpectedEnd, p.pos_);
    // The view points into the document, without the quotes, so offset_of() can locate it. Its
    // bytes are unchecked here; read_xml_declaration() judges them.
    value = {reinterpret_cast<const char*>(p.doc_) + value_start, p.pos_ - value_start};
    ++p.pos_;
    return true;
}

}  // namespace ostrakon
