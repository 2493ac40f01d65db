// The parser's verdict on a request in one word.
#include "request/diagnosis.h"

#include <cstddef>

#include "request/xml2calc.h"
#include "xml/xml_parser.h"

namespace ostrakon {

// Strictly below 65536, so even an offset equal to the length of a full buffer fits.
static_assert(kExchangeBufferSize < (1u << 16), "an offset and a length take 16 bits each");

std::int64_t diagnose_request(const char* document, std::int32_t length) {
    if (length < 0 || static_cast<std::size_t>(length) > kExchangeBufferSize) return kDiagnosisTooLong;
    XmlPullParser parser;
    parser.begin(document, length);
    // Events are pulled only to drive the parser to its end or first fault; their content is
    // dropped.
    for (;;) {
        const XmlEvent event = parser.next();
        if (event == XmlEvent::kEndOfDocument) return 0;
        if (event == XmlEvent::kException) break;
    }
    const std::string_view open = parser.open_element();
    // The subtraction needs a name that points into the document, so an empty one takes offset 0
    // instead.
    const auto open_offset = open.empty() ? 0 : static_cast<std::uint64_t>(open.data() - document);
    // The fields end at bit 55, so the word is never negative and cannot equal kDiagnosisTooLong
    // or kDiagnosisNotRead. Code 3 at offset 40, in an element whose 20-byte name starts at 1,
    // gives 40 | 3 << 16 | 1 << 24 | 20 << 40.
    const std::uint64_t word = static_cast<std::uint64_t>(parser.offset()) |
                               static_cast<std::uint64_t>(parser.fault()) << kDiagnosisCodeShift |
                               open_offset << kDiagnosisOpenOffsetShift |
                               static_cast<std::uint64_t>(open.size()) << kDiagnosisOpenLengthShift;
    return static_cast<std::int64_t>(word);
}

}  // namespace ostrakon
