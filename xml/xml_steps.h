// Internal to the parser: its steps, each over the parser it is given. The
// public header keeps the parser's state, its inline usual path and the
// full steps that path falls into; every other step is here, out of other
// modules' sight. Each returns false (or the exception event, or kFinished)
// after a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_parser.h"

namespace ostrakon {

struct XmlParserSteps {
    using Phase = XmlPullParser::Phase;
    using NameRef = XmlPullParser::NameRef;

    // Records a fault and ends the parse; fail() returns false for the
    // checking steps, exception() the event for the reading ones,
    // fault_phase() the phase it leaves, kFinished.
    static bool fail(XmlPullParser& p, XmlFault fault, std::uint32_t at);
    static XmlEvent exception(XmlPullParser& p, XmlFault fault, std::uint32_t at);
    static Phase fault_phase(XmlPullParser& p, XmlFault fault, std::uint32_t at);

    // xml_chars.cpp and, inline, xml_scanners.h: scanners.

    // Whether the literal comes next; inline, as markup tests are the
    // parser's most frequent step.
    template <std::size_t N>
    static bool at(const XmlPullParser& p, const char (&literal)[N]) {
        if (p.length_ - p.pos_ < N - 1) return false;
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (p.doc_[p.pos_ + i] != static_cast<unsigned char>(literal[i])) return false;
        }
        return true;
    }
    static bool at(const XmlPullParser& p, std::string_view literal);
    static bool cut_short(const XmlPullParser& p, std::string_view literal);
    static bool skip_multibyte_char(XmlPullParser& p);
    static inline bool skip_chars(XmlPullParser& p, std::uint8_t run_class);
    static inline bool skip_space(XmlPullParser& p);
    static inline bool read_name(XmlPullParser& p);
    static bool read_name_slowly(XmlPullParser& p, std::uint32_t start);

    // xml_markup.cpp: prolog, epilog, and the markup that gives no event.
    static XmlEvent start_document(XmlPullParser& p);
    static XmlEvent next_in_prolog(XmlPullParser& p);
    static XmlEvent next_in_epilog(XmlPullParser& p);
    static XmlEvent misplaced_content(XmlPullParser& p);
    static bool skip_misc(XmlPullParser& p);
    static bool skip_comment(XmlPullParser& p);
    static bool skip_processing_instruction(XmlPullParser& p);
    static bool read_xml_declaration(XmlPullParser& p);
    static bool read_pseudo_attribute(XmlPullParser& p, std::string_view name, std::string_view& value);

    // xml_tags.cpp: the attributes of a start tag, and the end tag's name.
    static Phase read_attributes(XmlPullParser& p);
    static bool note_attribute(XmlPullParser& p, NameRef attribute, std::int32_t& count);
    static inline bool skip_plain_attribute_value(XmlPullParser& p);
    static bool read_equals_and_quote(XmlPullParser& p, XmlFault bad, unsigned char& quote);
    static bool skip_attribute_value(XmlPullParser& p);
    static bool closes(XmlPullParser& p, NameRef open);

    // xml_content.cpp: CDATA sections and references.
    static XmlEvent next_in_cdata(XmlPullParser& p);
    static bool read_reference_text(XmlPullParser& p, const char*& text, std::size_t& length);
    static bool read_character_reference(XmlPullParser& p, std::uint32_t amp, std::uint32_t& code_point);
};

}  // namespace ostrakon
