// Test helpers: a parse written down as a compact trace of its events.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "xml/xml_parser.h"

namespace ostrakon {

// GoogleTest prints a fault by its name and code.
inline void PrintTo(XmlFault fault, std::ostream* out) {
    *out << xml_fault_name(fault) << " (" << static_cast<int>(fault) << ")";
}

struct XmlTrace {
    std::string events;  // "<a>", "[text]", "</a>" for every event, in order
    XmlFault fault = XmlFault::kNone;
    std::int32_t offset = 0;  // of the fault
};

// Parses the whole document and writes each event down; the trace ends at
// "END-OF-DOCUMENT" or "EXCEPTION". Every trace reuses one parser, kept out
// of the stack frame, and begin() starts it afresh, so no trace sees what
// an earlier one left.
inline XmlTrace xml_trace(std::string_view document) {
    static XmlPullParser parser;
    XmlTrace trace;
    parser.begin(document.data(), static_cast<std::int32_t>(document.size()));
    for (;;) {
        switch (parser.next()) {
            case XmlEvent::kStartOfDocument: break;
            case XmlEvent::kStartOfElement: trace.events += "<" + std::string(parser.text()) + ">"; break;
            case XmlEvent::kContentCharacters: trace.events += "[" + std::string(parser.text()) + "]"; break;
            case XmlEvent::kEndOfElement: trace.events += "</" + std::string(parser.text()) + ">"; break;
            case XmlEvent::kEndOfDocument: return trace;
            case XmlEvent::kException:
                trace.fault = parser.fault();
                trace.offset = parser.offset();
                return trace;
        }
    }
}

}  // namespace ostrakon
