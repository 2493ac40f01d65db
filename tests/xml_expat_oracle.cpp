/*
 * Reduces one document to an outline twice, by pulling events from XmlPullParser and through
 * expat's callbacks, and compares the results. Both ways fill an OutlineBuilder, which joins text
 * up to the next element boundary, so that it does not matter how either parser splits a run.
 * xml_disagreement runs the pull parser first and returns early for its deliberate limits.
 * Otherwise expat gets the same document in standard UTF-8, and further by-design reasons are
 * sought only if the outlines differ. Parsers are static and reused, so calls must not overlap.
 */
#include "xml_expat_oracle.h"

#include <expat.h>

#include <cstdint>
#include <memory>

#include "runtime/utf8.h"
#include "xml/xml_chars.h"
#include "xml/xml_parser.h"

namespace ostrakon {
namespace {

// Text stays pending until flush_text, so whoever drives the builder must flush once more after
// the last event.
struct OutlineBuilder {
    XmlOutline outline;
    std::string text;

    void flush_text() {
        if (!text.empty()) outline.items.push_back("'" + text);
        text.clear();
    }
    void element(char mark, std::string_view name) {
        // Flushing first keeps document order: "<a>x<b/></a>" gives "(a", "'x", "(b", ")b", ")a".
        flush_text();
        outline.items.push_back(mark + std::string(name));
    }
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char**) {
    static_cast<OutlineBuilder*>(data)->element('(', name);
}

void XMLCALL on_end(void* data, const XML_Char* name) { static_cast<OutlineBuilder*>(data)->element(')', name); }

void XMLCALL on_text(void* data, const XML_Char* text, int length) {
    // expat's text has no terminating null and one stretch may arrive in several calls, hence the
    // explicit length and the append.
    static_cast<OutlineBuilder*>(data)->text.append(text, static_cast<std::size_t>(length));
}

// One expat parser, reset before every document.
XML_Parser expat() {
    static const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                                XML_ParserFree);
    // The reset also clears handlers and user data, so they must be set again after each call, and
    // no pointer to an earlier builder survives it.
    XML_ParserReset(parser.get(), "UTF-8");
    return parser.get();
}

// Every non-ASCII character becomes "z", a name character in every edition
// and in no keyword: with "x", a processing instruction's target such as
// U+20AC "ml" would turn into the reserved "xml". A byte-order mark stays.
std::string ascii_only(std::string_view utf8) {
    const bool marked = utf8.starts_with("\xEF\xBB\xBF");
    std::string out = marked ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = marked ? 3 : 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b & 0xC0) != 0x80) {
            out += 'z';
        }
    }
    return out;
}

std::vector<std::string> ascii_only(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(ascii_only(item));
    return out;
}

std::string describe(const XmlOutline& outline) {
    std::string s = outline.accepted ? "accepted" : "refused (" + outline.refusal + ")";
    for (const auto& item : outline.items) s += " " + item;
    return s;
}

// The code point of the character at `at`, or 0 when there is none.
std::uint32_t code_point_at(std::string_view document, std::size_t at) {
    // Also catches expat's index of -1, which becomes the largest size_t when cast.
    if (at >= document.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(document.data()) + at;
    char32_t c = 0;
    return utf8_decode_xml(p, document.size() - at, c) == 0 ? 0 : c;
}

bool is_current_version_number(std::string_view v) {
    // The length test demands a digit after the dot: "1.0" and "1.10" pass, "1." does not.
    return v.size() >= 3 && v.substr(0, 2) == "1." && v.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

// expat takes any run of name characters for the version number; this
// parser takes "1." and digits. True when that alone tells them apart: the
// fault is at the value of the declaration's version.
bool differs_in_version_number_only(std::string_view document, const XmlPullParser& parser) {
    if (parser.fault() != XmlFault::kBadXmlDeclaration) return false;
    const auto value = static_cast<std::size_t>(parser.offset());
    // Wraps when value is 0, but the next line tests value before it uses quote as an index.
    const std::size_t quote = value - 1;
    if (value == 0 || (document[quote] != '\'' && document[quote] != '"')) return false;
    const std::size_t end = document.find(document[quote], value);
    std::string_view before = document.substr(0, quote);
    // If only white space is left, find_last_not_of gives npos, and npos + 1 is 0, so before
    // becomes empty.
    const auto trim = [&] { before = before.substr(0, before.find_last_not_of(" \t\r\n") + 1); };
    trim();
    if (before.empty() || before.back() != '=') return false;
    before.remove_suffix(1);
    trim();
    // A bad encoding value is also reported at its opening character, so the name before "=" has
    // to be checked too.
    return end != std::string_view::npos && before.ends_with("version") &&
           !is_current_version_number(document.substr(value, end - value));
}

XmlOutline outline_by_parser(std::string_view document, XmlPullParser& parser) {
    OutlineBuilder b;
    // The length is passed as 32 bits, so the document must be shorter than 2 GiB.
    parser.begin(document.data(), static_cast<std::int32_t>(document.size()));
    for (;;) {
        switch (parser.next()) {
            case XmlEvent::kStartOfDocument: break;
            case XmlEvent::kStartOfElement: b.element('(', with_standard_utf8(parser.text())); break;
            case XmlEvent::kContentCharacters: b.text += with_standard_utf8(parser.text()); break;
            case XmlEvent::kEndOfElement: b.element(')', with_standard_utf8(parser.text())); break;
            case XmlEvent::kEndOfDocument:
                b.flush_text();
                b.outline.accepted = true;
                return b.outline;
            case XmlEvent::kException:
                // Items gathered before the fault stay in the outline; xml_disagreement drops them
                // before comparing.
                b.outline.refusal =
                    std::string(xml_fault_name(parser.fault())) + " at " + std::to_string(parser.offset());
                return b.outline;
        }
    }
}

}  // namespace

std::string with_standard_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        // i + 5 < size guards all six reads. The second byte tells the halves apart: A0 to AF for
        // a high one, B0 to BF for a low one.
        if (i + 5 < s.size() && at(0) == 0xED && (at(1) & 0xF0) == 0xA0 && (at(2) & 0xC0) == 0x80 && at(3) == 0xED &&
            (at(4) & 0xF0) == 0xB0 && (at(5) & 0xC0) == 0x80) {
            // ED A0 BD ED B8 80 gives high 0xD83D and low 0xDE00, hence 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The sum is at least 0x10000, so it takes exactly four bytes.
            const std::uint32_t high = 0xD000u | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
            const std::uint32_t low = 0xD000u | ((at(4) & 0x3Fu) << 6) | (at(5) & 0x3Fu);
            char utf8[4];
            xml_encode_utf8(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00), utf8);
            out.append(utf8, 4);
            // The loop's own increment steps over the sixth byte.
            i += 5;
        } else {
            out += s[i];
        }
    }
    return out;
}

XmlOutline outline_by_parser(std::string_view document) {
    static XmlPullParser parser;
    return outline_by_parser(document, parser);
}

XmlOutline outline_by_expat(std::string_view document) {
    OutlineBuilder b;
    XML_Parser p = expat();
    XML_SetUserData(p, &b);
    XML_SetElementHandler(p, on_start, on_end);
    XML_SetCharacterDataHandler(p, on_text);
    // The last argument marks this buffer as the final one, so a document that stops early is an
    // error.
    b.outline.accepted = XML_Parse(p, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    b.flush_text();
    if (!b.outline.accepted) {
        // expat reports elements before it reaches a fault; how far it got is not part of the
        // verdict.
        b.outline.items.clear();
        b.outline.refusal =
            std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at " + std::to_string(XML_GetCurrentByteIndex(p));
    }
    return b.outline;
}

std::string xml_disagreement(std::string_view document, std::map<std::string, int>* tally) {
    const auto by_design = [&](const char* kind) {
        if (tally != nullptr) ++(*tally)[kind];
        return std::string();
    };
    static XmlPullParser parser;
    XmlOutline ours = outline_by_parser(document, parser);
    // By design: a DOCTYPE is refused, and nesting and attributes are bounded.
    if (parser.fault() == XmlFault::kDoctypeRefused) return by_design("DOCTYPE refused");
    if (parser.fault() == XmlFault::kTooDeep) return by_design("nesting bound");
    if (parser.fault() == XmlFault::kTooManyAttributes) return by_design("attribute bound");
    // By design: modified UTF-8 is read too; expat gets the same characters
    // in standard UTF-8.
    const std::string standard = with_standard_utf8(document);
    // Counted in addition to any later kind, and even if a disagreement follows, so the tally may
    // exceed the number of documents.
    if (standard != document && tally != nullptr) ++(*tally)["surrogate pairs rewritten for expat"];
    const XmlOutline theirs = outline_by_expat(standard);
    if (!ours.accepted) ours.items.clear();
    // The refusals are not compared: both parsers may refuse for different reasons at different
    // offsets.
    if (ours.accepted == theirs.accepted && ours.items == theirs.items) return {};

    if (!ours.accepted && theirs.accepted && differs_in_version_number_only(document, parser)) {
        return by_design("version number other than 1.x");
    }
    // By design: names follow the current edition's character rules, which
    // allow characters that expat's older tables leave out. The difference
    // must sit on such a character and vanish once names are plain ASCII.
    if (ours.accepted && !theirs.accepted) {
        // Parses again without handlers, just to get the fault's index. It must be read before
        // outline_by_expat below resets this same parser.
        XML_Parser p = expat();
        XML_Parse(p, standard.data(), static_cast<int>(standard.size()), 1);
        const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(p));
        const std::uint32_t c = code_point_at(standard, at);
        const XmlOutline plain = outline_by_expat(ascii_only(standard));
        // Both outlines are mapped, since a reference such as &#233; is ASCII in the document but
        // yields a non-ASCII character in the text even in the plain run.
        if (c >= 0x80 && xml_is_name_code_point(c, false) && plain.accepted &&
            ascii_only(plain.items) == ascii_only(ours.items)) {
            return by_design("name character of the current edition");
        }
    }
    return "parser: " + describe(ours) + "\nexpat:  " + describe(theirs);
}

}  // namespace ostrakon
