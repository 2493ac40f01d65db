// Any bytes as a request through XML2CALC's core, on a fresh library state
// for each input, so that a finding reproduces from its file alone. Whatever
// the request, the host must receive either the root's start tag alone or a
// whole response that is well-formed XML once the native entry has made its
// text valid for the JVM, whose result and message follow from the operands
// and the operation it shows; and the same request sent again on the state
// it left must be answered the same.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "native/native.h"
#include "request/xml2calc.h"
#include "xml/xml_parser.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool well_formed(std::string_view document) {
    static ostrakon::XmlPullParser parser;
    parser.begin(document.data(), static_cast<std::int32_t>(document.size()));
    for (;;) {
        switch (parser.next()) {
            case ostrakon::XmlEvent::kEndOfDocument: return true;
            case ostrakon::XmlEvent::kException: return false;
            default: break;
        }
    }
}

std::string as_host_receives(std::string_view response) {
    std::string text(ostrakon::modified_utf8_repaired_size(response), '\0');
    ostrakon::repair_modified_utf8(response, text.data());
    return text;
}

// The content of the first element of that name, when there is one.
std::optional<std::string_view> content(std::string_view document, const std::string& name) {
    const std::string start = "<" + name + ">";
    const std::string end = "</" + name + ">";
    const std::size_t from = document.find(start);
    if (from == std::string_view::npos) return std::nullopt;
    const std::size_t first = from + start.size();
    const std::size_t to = document.find(end, first);
    if (to == std::string_view::npos) return std::nullopt;
    return document.substr(first, to - first);
}

std::int64_t decimal(std::optional<std::string_view> text) {
    check(text.has_value() && !text->empty());
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    check(error == std::errc{} && end == text->data() + text->size());
    return value;
}

// The calculator's answer for what the response shows.
void check_arithmetic(std::string_view response) {
    const std::int64_t a = decimal(content(response, "RI-OPERAND-1"));
    const std::int64_t b = decimal(content(response, "RI-OPERAND-2"));
    const std::int64_t result = decimal(content(response, "RI-RESULT"));
    const std::optional<std::string_view> message = content(response, "RI-RESULT-MESSAGE");
    // An operation in hex form or written as an entity is none of the three.
    const std::string_view operation = content(response, "RI-OPERATION").value_or("");
    std::int64_t expected = 0;
    bool overflow = false;
    if (operation == "+") expected = a + b;
    if (operation == "-") expected = a - b;
    if (operation == "*") {
        expected = a * b;
        overflow = expected >= 1'000'000'000'000'000'000 || expected <= -1'000'000'000'000'000'000;
        if (overflow) expected = 0;
    }
    check(result == expected);
    check(message == (overflow ? "Numeric overflow occurred" : "Completed successfully"));
}

std::string answer(ostrakon::LibraryState& state, const std::uint8_t* data, std::size_t size) {
    ostrakon::XmlPullParser parser;
    const auto buffer = std::make_unique<char[]>(ostrakon::kExchangeBufferSize);
    if (size > 0) std::memcpy(buffer.get(), data, size);
    auto length = static_cast<std::int32_t>(size);
    ostrakon::xml2calc(state, parser, length, buffer.get());
    check(length >= 0 && static_cast<std::size_t>(length) <= ostrakon::kExchangeBufferSize);
    return {buffer.get(), static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > ostrakon::kExchangeBufferSize) return 0;
    ostrakon::LibraryState state;
    const std::string response = answer(state, data, size);
    check(answer(state, data, size) == response);
    if (response == "<RECKONER-INTERFACE>") return 0;
    const bool whole = response.starts_with("<RECKONER-INTERFACE><RI-OPERAND-1>") &&
                       response.ends_with("</RI-RESULT-MESSAGE></RECKONER-INTERFACE>");
    check(whole && well_formed(as_host_receives(response)));
    check_arithmetic(response);
    return 0;
}
