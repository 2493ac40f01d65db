// The pull parser's dispatch and its fault handling.
#include "xml/xml_parser.h"
#include "xml_steps.h"

#include <cstddef>

namespace ostrakon {

// Keeps the pointer without copying, so the document must outlive the parse. Bad arguments are
// only recorded, with an empty document in their place; start_document() reports them. Null with
// length 0 is valid and fails later, in the prolog, as an unexpected end.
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

XmlEvent XmlPullParser::next_outside_content() {
    switch (phase_) {
        case Phase::kBegin: return XmlParserSteps::start_document(*this);
        case Phase::kProlog: return XmlParserSteps::next_in_prolog(*this);
        case Phase::kCdata: return XmlParserSteps::next_in_cdata(*this);
        case Phase::kEmptyElementEnd: return end_element();
        case Phase::kEpilog: return XmlParserSteps::next_in_epilog(*this);
        case Phase::kContent:
        case Phase::kFinished: break;
    }
    // A finished parse reads nothing more and returns event_ as it stands.
    return event_;
}

bool XmlParserSteps::fail(XmlPullParser& p, XmlFault fault, std::uint32_t at) {
    p.fault_ = fault;
    // Moves pos_ to the fault, which may lie behind what was read, as with the "&" of a bad
    // reference.
    p.pos_ = at;
    p.phase_ = Phase::kFinished;
    p.deliver(XmlEvent::kException, nullptr, 0);
    return false;
}

XmlEvent XmlParserSteps::exception(XmlPullParser& p, XmlFault fault, std::uint32_t at) {
    fail(p, fault, at);
    return XmlEvent::kException;
}

XmlParserSteps::Phase XmlParserSteps::fault_phase(XmlPullParser& p, XmlFault fault, std::uint32_t at) {
    fail(p, fault, at);
    return Phase::kFinished;
}

// The text must point into the document. In <?xml version="1.0"?> the version value gives 15.
std::uint32_t XmlPullParser::offset_of(std::string_view text) const {
    return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(text.data()) - doc_);
}

}  // namespace ostrakon
