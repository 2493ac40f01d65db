// XML2CALC, the request module: parses a request document into its
// RECKONER-INTERFACE record, runs the calculator on it and writes the whole
// record back as the response document, in the same buffer.
//
// A request goes in three steps, and only the middle one touches the state
// that lasts from one request to the next: reading the request (a pure
// function of its bytes), settling it (the fields it set go into the lasting
// inputs, the calculator runs on a record of the response's own, the
// response is prepared from it and the writer's state is left as the
// response leaves it), and writing the prepared response into the caller's
// buffer. A caller that serves several threads makes the middle step take
// effect at one moment for each request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "calc/reckoner.h"
#include "ostrakon/ostrakon.h"
#include "request/response.h"
#include "runtime/linkage.h"
#include "xml/xml_parser.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon {

// The exchange buffer that carries the request in and the response out.
inline constexpr std::size_t kExchangeBufferSize = OSTRAKON_EXCHANGE_BUFFER_SIZE;

// What a request leaves for the next, and the writer's state: the one state
// that lasts from one call of the library to the next. The library holds one
// for the process; a test can start from a fresh one.
//
// Of the record only the input fields last: every request runs the
// calculator, which makes the result and the message afresh from them, so
// no request sees the result or the message an earlier one left. Before the
// first request both operands are 0 and the operation is a space.
//
// An element that a parse leaves open needs no place here either: the
// parser delivers no content before a request's first start tag (white space
// there is no event, anything else a fault), and that start tag names the
// element whose content follows. So no request can see what an earlier one
// left open.
struct RecordInputs {
    std::int32_t operand_1 = 0;
    std::int32_t operand_2 = 0;
    char operation = ' ';

    bool operator==(const RecordInputs&) const = default;
};

struct LibraryState {
    RecordInputs inputs;
    xmlchk::WriterState writer;

    bool operator==(const LibraryState&) const = default;
};

// What one request sets: the input fields whose elements had text, with the
// value of that text (the last occurrence's), and whether the parser read the
// request to its end. A rejected request still sets what it read before the
// fault.
struct RequestFields {
    std::optional<std::int32_t> operand_1;
    std::optional<std::int32_t> operand_2;
    std::optional<char> operation;
    bool accepted = false;
};

// Step 1: reads document[0, length). A length outside 0 to
// kExchangeBufferSize is rejected unread. The parser is working storage only.
RequestFields read_request(XmlPullParser& parser, const char* document, std::int32_t length);

// The calculator on a record of these inputs, and the response prepared
// from it; `writer` is left as the response's writer calls leave it.
// Returns the calculator's code.
std::int32_t prepare_answer(const RecordInputs& inputs, bool accepted, xmlchk::WriterState& writer,
                            request::Response& response);

// The fields a request set replace the inputs' values.
void apply_fields(RecordInputs& inputs, const RequestFields& fields);

// Step 2: the fields go into the lasting inputs, then prepare_answer() on
// them with the lasting writer state.
//
// The writer's state is left here, together with the inputs, rather than
// published after the response is written: so every
// effect of a request on the lasting state happens at one moment, and a
// writer entry called by name in between (XMLCHK_GENERATE, XMLCHK_RESET)
// comes wholly before or wholly after it. Published later, a position and a
// return-code word could disagree about that order: an entry could find the
// position that a later request left but not yet the return-code word of an
// earlier one whose check ran. The bytes written afterwards are the caller's
// own and touch no shared state.
std::int32_t settle_request(LibraryState& state, const RequestFields& fields, request::Response& response);

// One request: length_word holds the request's byte count on entry and the
// response's on return; buffer holds kExchangeBufferSize bytes. A request
// the parser rejects, or a length outside 0 to kExchangeBufferSize, is
// answered with the root's start tag alone. Returns the calculator's code.
// `serialise(fields, response)` settles the request, as settle_request()
// does, and returns the calculator's code; a caller that shares the state
// passes one that settles as one call served alone would.
template <class Serialise>
std::int32_t xml2calc_serialised(XmlPullParser& parser, std::int32_t& length_word, char* buffer,
                                 Serialise serialise) {
    const RequestFields fields = read_request(parser, buffer, length_word);
    request::Response response;
    const std::int32_t code = serialise(fields, response);
    length_word = static_cast<std::int32_t>(response.write(buffer));
    return code;
}

// One request on a state that no other thread reaches.
std::int32_t xml2calc(LibraryState& state, XmlPullParser& parser, std::int32_t& length_word, char* buffer);

// The module entry's argument convention: the length word (4 bytes) and the
// buffer (kExchangeBufferSize bytes); shorter arguments are refused untouched.
template <class Serialise>
std::int32_t xml2calc_by_reference(XmlPullParser& parser, Args args, Serialise serialise) {
    const Arg length_word = rts_arg(args, 1);
    const Arg buffer = rts_arg(args, 2);
    if (length_word.len < sizeof(std::int32_t) || buffer.len < kExchangeBufferSize) return kRtsLinkageRefused;
    std::int32_t length;
    std::memcpy(&length, length_word.addr, sizeof length);
    const std::int32_t code = xml2calc_serialised(parser, length, static_cast<char*>(buffer.addr), serialise);
    std::memcpy(length_word.addr, &length, sizeof length);
    return code;
}

}  // namespace ostrakon
