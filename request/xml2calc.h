// XML2CALC, the request module: parses a request document into its
// RECKONER-INTERFACE record, runs the calculator on it and writes the whole
// record back as the response document, in the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/reckoner.h"
#include "ostrakon/ostrakon.h"
#include "runtime/linkage.h"
#include "xml/xml_parser.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon {

// The exchange buffer that carries the request in and the response out.
inline constexpr std::size_t kExchangeBufferSize = OSTRAKON_EXCHANGE_BUFFER_SIZE;

// The input element whose content is being read.
enum class OpenElement : std::uint8_t { none, operand_1, operand_2, operation, other };

// Before the first request: both operands 0, the operation a space, the
// result 0 and the message all spaces.
constexpr ReckonerInterface initial_record() {
    ReckonerInterface r{};
    r[kOperation.offset] = ' ';
    for (std::size_t i = 0; i < kResultMessage.width; ++i) r[kResultMessage.offset + i] = ' ';
    return r;
}

// What a request leaves for the next, and the writer's position: the one
// state that lasts from one call of the library to the next. The library
// holds one for the process; a test can start from a fresh one.
struct LibraryState {
    ReckonerInterface record = initial_record();
    // A parse that stopped inside an element leaves it open.
    OpenElement open_element = OpenElement::none;
    xmlchk::WriterState writer;
};

// One request: length_word holds the request's byte count on entry and the
// response's on return; buffer holds kExchangeBufferSize bytes. A request
// the parser rejects, or a length outside 0 to kExchangeBufferSize, is
// answered with the root's start tag alone. Returns the calculator's code.
// The parser is working storage only: every request begins a parse afresh.
std::int32_t xml2calc(LibraryState& state, XmlPullParser& parser, std::int32_t& length_word, char* buffer);

// The module entry's argument convention: the length word (4 bytes) and the
// buffer (kExchangeBufferSize bytes); shorter arguments are refused untouched.
std::int32_t xml2calc_by_reference(LibraryState& state, XmlPullParser& parser, Args args);

}  // namespace ostrakon
