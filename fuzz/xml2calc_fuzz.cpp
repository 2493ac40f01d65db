// Any bytes as a request through XML2CALC, in an exact-size exchange buffer.
// Whatever the request, the host must receive either the root's start tag
// alone or a whole response that is well-formed XML once the native entry has
// made its text valid for the JVM.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "native/native.h"
#include "request/xml2calc.h"
#include "xml/xml_parser.h"

namespace {

bool well_formed(std::string_view document) {
    static ostrakon::XmlPullParser parser;
    parser.begin(document.data(), static_cast<std::int32_t>(document.size()));
    for (;;) {
        switch (parser.next()) {
            case ostrakon::XmlEvent::kEndOfDocument:
                return true;
            case ostrakon::XmlEvent::kException:
                return false;
            default:
                break;
        }
    }
}

std::string as_host_receives(std::string_view response) {
    std::string text(ostrakon::modified_utf8_repaired_size(response), '\0');
    ostrakon::repair_modified_utf8(response, text.data());
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > ostrakon::kExchangeBufferSize) return 0;
    const auto buffer = std::make_unique<char[]>(ostrakon::kExchangeBufferSize);
    if (size > 0) std::memcpy(buffer.get(), data, size);
    auto length = static_cast<std::int32_t>(size);
    XML2CALC(&length, buffer.get());
    if (length < 0 || static_cast<std::size_t>(length) > ostrakon::kExchangeBufferSize) std::abort();

    const std::string_view response(buffer.get(), static_cast<std::size_t>(length));
    if (response == "<RECKONER-INTERFACE>") return 0;
    const bool whole = response.starts_with("<RECKONER-INTERFACE><RI-OPERAND-1>") &&
                       response.ends_with("</RI-RESULT-MESSAGE></RECKONER-INTERFACE>");
    if (!whole || !well_formed(as_host_receives(response))) std::abort();
    return 0;
}
