// The event service: the library's one parser state behind the parse handle.
#include "runtime/xml_events.h"

#include <cstddef>
#include <string_view>

namespace ostrakon {

namespace {

constexpr XmlEventName padded(std::string_view name) {
    XmlEventName field{};
    // A name shorter than the 30-character field is filled up with spaces: "EXCEPTION" has 9
    // characters and gets 21 of them. A longer name would be cut at 30.
    for (std::size_t i = 0; i < field.size(); ++i) field[i] = i < name.size() ? name[i] : ' ';
    return field;
}

constexpr XmlEventName kEventNames[] = {
    padded("START-OF-DOCUMENT"), padded("START-OF-ELEMENT"), padded("CONTENT-CHARACTERS"),
    padded("END-OF-ELEMENT"),    padded("END-OF-DOCUMENT"),  padded("EXCEPTION"),
};

}  // namespace

// The event's numeric value picks the row, so kEventNames has to keep the order of XmlEvent, and a
// new event needs a row at its own position.
const XmlEventName& xml_event_name(XmlEvent event) {
    return kEventNames[static_cast<std::size_t>(event)];
}

struct XmlParser {
    XmlPullParser pull;
};

namespace {
// The library serves one request at a time; constant-initialised, so loading
// the library runs no constructor for it.
constinit XmlParser the_parser;
}

std::int32_t rts_xml_begin() { return 0; }

std::int32_t rts_xml_parse(XmlParseHandle* handle, const char* const* document, const char** text,
                           const std::int32_t* document_length, std::int32_t* text_length,
                           std::int32_t* status, XmlEventName* event_name, std::int32_t* work) {
    const auto invalid = static_cast<std::int32_t>(XmlFault::kInvalidArguments);
    if (handle == nullptr) return invalid;
    if (document == nullptr) {
        // A null document asks for the end of the parse. Any other pointer given along with it
        // makes the call invalid, and that is tested before *handle is cleared, so a refused call
        // leaves the handle as it was.
        if (text || document_length || text_length || status || event_name || work) return invalid;
        *handle = nullptr;
        return 0;
    }
    if (!text || !document_length || !text_length || !status || !event_name || !work) return invalid;
    if (*handle == nullptr) {
        the_parser.pull.begin(*document, *document_length);
        *handle = &the_parser;
    }
    XmlPullParser& parser = (*handle)->pull;
    // This has to run before the outputs are filled: text, fault and offset are read from the
    // parser for the event just returned.
    const XmlEvent event = parser.next();
    const std::string_view event_text = parser.text();
    *text = event_text.data();
    *text_length = static_cast<std::int32_t>(event_text.size());
    *status = static_cast<std::int32_t>(parser.fault());
    *event_name = xml_event_name(event);
    *work = parser.offset();
    return *status;
}

}  // namespace ostrakon
