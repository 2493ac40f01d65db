// The prolog and the epilog: the XML declaration, comments and processing
// instructions, which are checked and give no event.
#include "xml_scanners.h"

namespace ostrakon {

namespace {

// Matches "xml" in any mix of cases: setting bit 0x20 turns "X" (0x58) into "x" (0x78) and leaves
// "x" alone. The length test comes first, so "xml-stylesheet" is not reserved and a shorter target
// is not read past its end.
bool is_reserved_target(std::string_view target) {
    return target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "1." followed by at least one digit.
bool is_version_number(std::string_view v) {
    // The size test guards both index reads and substr(2), and refuses "1." for its missing digit.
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

// Gives the first event before anything in the prolog is checked. A fault already recorded takes
// its place, at offset 0.
XmlEvent XmlPullParser::start_document() {
    if (failed()) return exception(fault_, 0);
    // The mark's three bytes are skipped but still count in later offsets.
    if (at("\xEF\xBB\xBF")) pos_ = 3;
    phase_ = Phase::kProlog;
    return deliver(XmlEvent::kStartOfDocument, nullptr, 0);
}

XmlEvent XmlPullParser::next_in_prolog() {
    // Tried once, before any white space or comment is skipped; a later "<?xml " reaches
    // skip_processing_instruction(), which refuses the target. "<?xml-stylesheet" has no white
    // space after the fifth byte and stays a processing instruction. When the document ends right
    // after "<?xml", the declaration's reader reports the unexpected end.
    if (at("<?xml") && (length_ - pos_ == 5 || xml_byte_is(doc_[pos_ + 5], xml_byte::kSpace))) {
        if (!read_xml_declaration()) return XmlEvent::kException;
    }
    for (;;) {
        skip_space();
        if (pos_ == length_) return exception(XmlFault::kUnexpectedEnd, pos_);
        if (starts_element()) break;
        // Must come before skip_misc(), which would call this bad markup. A document ending in
        // "<!DOC" counts as cut short, with the fault at its end.
        if (at("<!DOCTYPE")) return exception(XmlFault::kDoctypeRefused, pos_);
        if (cut_short("<!DOCTYPE")) return exception(XmlFault::kUnexpectedEnd, length_);
        if (at("<?") || at("<!")) {
            if (!skip_misc()) return XmlEvent::kException;
            continue;
        }
        if (doc_[pos_] != '<' || at("</")) return misplaced_content();
        // A "<" without a name start after it, as in "<1", is left to read_start_tag() to fault.
        break;
    }
    phase_ = Phase::kContent;
    return read_start_tag();
}

XmlEvent XmlPullParser::next_in_epilog() {
    for (;;) {
        skip_space();
        if (pos_ == length_) {
            phase_ = Phase::kFinished;
            return deliver(XmlEvent::kEndOfDocument, nullptr, 0);
        }
        // A second root element ends here as misplaced content, as loose text does.
        if (!at("<?") && !at("<!")) return misplaced_content();
        if (!skip_misc()) return XmlEvent::kException;
    }
}

// Something other than markup outside the root element; a fault in its
// characters' encoding takes precedence.
XmlEvent XmlPullParser::misplaced_content() {
    // Kept because skip_chars() can move pos_, while the fault belongs where the content begins.
    const std::uint32_t start = pos_;
    if (!skip_chars(0)) return XmlEvent::kException;
    return exception(XmlFault::kMisplacedContent, start);
}

// A comment or a processing instruction at "<?" or "<!"; any other "<!" is
// refused. Content reads its CDATA sections before it comes here.
bool XmlPullParser::skip_misc() {
    if (at("<?")) return skip_processing_instruction();
    if (at("<!--")) return skip_comment();
    if (at("<![CDATA[")) return fail(XmlFault::kMisplacedContent, pos_);
    // A document ending in "<!" or "<!-" might still have become valid markup, so it is an
    // unexpected end; "<!-x" is bad markup.
    if (cut_short("<!--") || cut_short("<![CDATA[")) return fail(XmlFault::kUnexpectedEnd, length_);
    return fail(XmlFault::kBadMarkup, pos_);
}

bool XmlPullParser::skip_comment() {
    pos_ += 4;
    for (;;) {
        if (!skip_chars(xml_byte::kComment)) return false;
        if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
        // The order of these tests matters. The run stops at a hyphen: "-->" closes the comment,
        // "-" or "--" at the document's end is cut short, and any other "--" is a fault, so "--->"
        // fails at its first hyphen. A single hyphen is passed over.
        if (at("-->")) {
            pos_ += 3;
            return true;
        }
        if (cut_short("-->")) return fail(XmlFault::kUnexpectedEnd, length_);
        if (at("--")) return fail(XmlFault::kBadComment, pos_);
        ++pos_;
    }
}

bool XmlPullParser::skip_processing_instruction() {
    pos_ += 2;
    const std::uint32_t target = pos_;
    if (!read_name()) return false;
    if (is_reserved_target({reinterpret_cast<const char*>(doc_) + target, pos_ - target})) {
        return fail(XmlFault::kBadProcessingInstruction, target);
    }
    // The target must be followed by "?>" or white space: "<?a+b?>" fails at the "+".
    if (!at("?>")) {
        if (pos_ == length_ || cut_short("?>")) return fail(XmlFault::kUnexpectedEnd, length_);
        if (!skip_space()) return fail(XmlFault::kBadProcessingInstruction, pos_);
    }
    for (;;) {
        if (!skip_chars(xml_byte::kPi)) return false;
        if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
        if (at("?>")) {
            pos_ += 2;
            return true;
        }
        ++pos_;
    }
}

bool XmlPullParser::read_xml_declaration() {
    pos_ += 5;
    std::string_view version, encoding, standalone;
    if (!read_pseudo_attribute("version", version)) return false;
    // A null data() means absent, and only the version is required. An empty value such as
    // encoding="" has a non-null pointer and fails its own check.
    if (version.data() == nullptr) return fail(XmlFault::kBadXmlDeclaration, pos_);
    if (!is_version_number(version)) return fail(XmlFault::kBadXmlDeclaration, offset_of(version));
    if (!read_pseudo_attribute("encoding", encoding)) return false;
    if (encoding.data() != nullptr && !is_encoding_name(encoding)) {
        return fail(XmlFault::kBadXmlDeclaration, offset_of(encoding));
    }
    if (!read_pseudo_attribute("standalone", standalone)) return false;
    if (standalone.data() != nullptr && standalone != "yes" && standalone != "no") {
        return fail(XmlFault::kBadXmlDeclaration, offset_of(standalone));
    }
    skip_space();
    if (pos_ == length_ || cut_short("?>")) return fail(XmlFault::kUnexpectedEnd, length_);
    // The three reads have a fixed order, so an encoding written after standalone is still unread
    // here and faults.
    if (!at("?>")) return fail(XmlFault::kBadXmlDeclaration, pos_);
    pos_ += 2;
    return true;
}

// White space, the name, "=" and a quoted value; leaves value null and the
// position unchanged when the name does not come next.
bool XmlPullParser::read_pseudo_attribute(std::string_view name, std::string_view& value) {
    const std::uint32_t start = pos_;
    const bool spaced = skip_space();
    if (pos_ == length_ || cut_short(name)) return fail(XmlFault::kUnexpectedEnd, length_);
    if (!spaced || !at(name)) {
        // Gives back the white space too. With no encoding present, that attempt has already
        // passed the space before "standalone", and the next call needs to find it again.
        pos_ = start;
        return true;
    }
    pos_ += static_cast<std::uint32_t>(name.size());
    skip_space();
    if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
    if (doc_[pos_] != '=') return fail(XmlFault::kBadXmlDeclaration, pos_);
    ++pos_;
    skip_space();
    if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
    const char quote = static_cast<char>(doc_[pos_]);
    if (quote != '"' && quote != '\'') return fail(XmlFault::kBadXmlDeclaration, pos_);
    // The value is a view into the document up to the matching quote. Its bytes are not checked
    // here; read_xml_declaration() checks each value it gets.
    const std::uint32_t value_start = ++pos_;
    while (pos_ < length_ && doc_[pos_] != quote) ++pos_;
    if (pos_ == length_) return fail(XmlFault::kUnexpectedEnd, pos_);
    value = {reinterpret_cast<const char*>(doc_) + value_start, pos_ - value_start};
    ++pos_;
    return true;
}

}  // namespace ostrakon
