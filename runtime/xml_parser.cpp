// The pull parser's dispatch, its event names, and the run-time entry points
// that wrap the library's one parser state.
#include "runtime/xml_parser.h"

#include <cstddef>

namespace ostrakon {

namespace {

constexpr XmlEventName padded(std::string_view name) {
    XmlEventName field{};
    for (std::size_t i = 0; i < field.size(); ++i) field[i] = i < name.size() ? name[i] : ' ';
    return field;
}

constexpr XmlEventName kEventNames[] = {
    padded("START-OF-DOCUMENT"), padded("START-OF-ELEMENT"), padded("CONTENT-CHARACTERS"),
    padded("END-OF-ELEMENT"),    padded("END-OF-DOCUMENT"),  padded("EXCEPTION"),
};

}  // namespace

const XmlEventName& xml_event_name(XmlEvent event) {
    return kEventNames[static_cast<std::size_t>(event)];
}

// Sets the parse state afresh, so one parser object can serve parse after parse. A null document
// is accepted with length 0, as an empty document; a negative length, or null with a positive
// length, leaves an empty document and kInvalidArguments already in fault_. Nothing is read here;
// the first next() does that.
void XmlPullParser::begin(const char* document, std::int32_t length) {
    const bool valid = length >= 0 && (document != nullptr || length == 0);
    doc_ = valid ? reinterpret_cast<const unsigned char*>(document) : nullptr;
    length_ = valid ? static_cast<std::uint32_t>(length) : 0;
    pos_ = 0;
    depth_ = 0;
    phase_ = Phase::kBegin;
    fault_ = valid ? XmlFault::kNone : XmlFault::kInvalidArguments;
    event_ = XmlEvent::kStartOfDocument;
    text_ = nullptr;
    text_length_ = 0;
}

XmlEvent XmlPullParser::next() {
    // The phase left by the previous call decides which method produces the next event. Once it is
    // kFinished no method is called and event_ is returned again, so a caller may go on asking
    // after the end without moving the parser.
    switch (phase_) {
        case Phase::kBegin:
            return start_document();
        case Phase::kProlog:
            return next_in_prolog();
        case Phase::kContent:
            return next_in_content();
        case Phase::kCdata:
            return next_in_cdata();
        case Phase::kEmptyElementEnd:
            return end_element();
        case Phase::kEpilog:
            return next_in_epilog();
        case Phase::kFinished:
            break;
    }
    return event_;
}

// Ends the parse at the given offset: with the phase at kFinished, later next() calls read nothing
// more. The result is the constant false, so a method that reports success as a bool can fail and
// return in one statement.
bool XmlPullParser::fail(XmlFault fault, std::uint32_t at) {
    fault_ = fault;
    pos_ = at;
    phase_ = Phase::kFinished;
    deliver(XmlEvent::kException, nullptr, 0);
    return false;
}

// The same ending for methods that return an event instead of a bool.
XmlEvent XmlPullParser::exception(XmlFault fault, std::uint32_t at) {
    fail(fault, at);
    return XmlEvent::kException;
}

// The view must point into the document being parsed, since the offset is the distance from doc_.
// In "<outer><inner>" a view of the name "inner" gives 8.
std::uint32_t XmlPullParser::offset_of(std::string_view text) const {
    return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(text.data()) - doc_);
}

// ---- The run-time entry points.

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
        if (text || document_length || text_length || status || event_name || work) return invalid;
        *handle = nullptr;
        return 0;
    }
    if (!text || !document_length || !text_length || !status || !event_name || !work) return invalid;
    // Only a null handle starts a parse; a handle already set goes straight on to the next event,
    // and document and length are then not looked at. All handles lead to the same the_parser, so
    // starting a second parse resets the first.
    if (*handle == nullptr) {
        the_parser.pull.begin(*document, *document_length);
        *handle = &the_parser;
    }
    XmlPullParser& parser = (*handle)->pull;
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
