// Internal to the request module: reading a request's parse events into the
// record.
#pragma once

#include "request/xml2calc.h"

namespace ostrakon::request {

// Parses document[0, length) and stores the content of the three input
// elements into the record; true when the parser read the document to its
// end, false when it rejected it (the fields stored before the fault stay).
bool read_request(LibraryState& state, XmlPullParser& parser, const char* document, std::int32_t length);

}  // namespace ostrakon::request
