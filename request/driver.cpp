// XML2CALC's driver: the parse, the calculator and the writer's pieces that
// make the response, all in the caller's buffer.
#include <cstring>

#include "request/reading.h"
#include "runtime/numbers.h"

namespace ostrakon {
namespace {

using xmlchk::Bytes;
using xmlchk::Options;
using xmlchk::Outcome;

Bytes bytes(std::string_view text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }

Bytes field(const ReckonerInterface& record, RecordField f) { return {&record[f.offset], f.width}; }

// Operands and result go out in decimal already, so the writer takes them
// as they are; the character fields are trimmed and escaped by the writer.
constexpr Options kDecimal{.numeric = true, .as_is = true};
constexpr Options kCharacters{};

struct Piece {
    std::string_view name;
    Bytes item;
    Options options;
};

xmlchk::Area area_of(char* buffer) { return {reinterpret_cast<std::uint8_t*>(buffer), kExchangeBufferSize}; }

// The whole record as the response; the pieces stop at the first one the
// writer refuses. Returns the bytes written.
std::uint64_t write_response(LibraryState& s, char* buffer) {
    DecimalText operand_1, operand_2, result;
    const Piece pieces[] = {
        {"RECKONER-INTERFACE", {}, {}},
        {"RI-OPERAND-1", bytes(rts_decimal(ri_operand_1(s.record), operand_1)), kDecimal},
        {"RI-OPERAND-2", bytes(rts_decimal(ri_operand_2(s.record), operand_2)), kDecimal},
        {"RI-OPERATION", field(s.record, kOperation), kCharacters},
        {"RI-RESULT", bytes(rts_decimal(ri_result(s.record), result)), kDecimal},
        {"RI-RESULT-MESSAGE", field(s.record, kResultMessage), kCharacters},
        {"/RECKONER-INTERFACE", {}, {}},
    };
    xmlchk::reset(s.writer);
    for (const Piece& p : pieces) {
        if (xmlchk::generate(s.writer, bytes(p.name), p.item, p.options, area_of(buffer)) != Outcome::written) break;
    }
    return s.writer.position;
}

// A rejected request is answered with the root's start tag alone.
std::uint64_t write_rejection(LibraryState& s, char* buffer) {
    xmlchk::reset(s.writer);
    xmlchk::generate(s.writer, bytes("RECKONER-INTERFACE"), {}, {}, area_of(buffer));
    return s.writer.position;
}

}  // namespace

std::int32_t xml2calc(LibraryState& state, XmlPullParser& parser, std::int32_t& length_word, char* buffer) {
    // A length the buffer cannot hold is rejected unread: the parser must
    // not read past the buffer, nor see a cut request.
    const bool fits = length_word >= 0 && static_cast<std::size_t>(length_word) <= kExchangeBufferSize;
    const bool accepted = fits && request::read_request(state, parser, buffer, length_word);
    const std::int32_t code = reckon(state.record);
    const std::uint64_t written = accepted ? write_response(state, buffer) : write_rejection(state, buffer);
    length_word = static_cast<std::int32_t>(written);
    return code;
}

std::int32_t xml2calc_by_reference(LibraryState& state, XmlPullParser& parser, Args args) {
    const Arg length_word = rts_arg(args, 1);
    const Arg buffer = rts_arg(args, 2);
    if (length_word.len < sizeof(std::int32_t) || buffer.len < kExchangeBufferSize) return kRtsLinkageRefused;
    std::int32_t length;
    std::memcpy(&length, length_word.addr, sizeof length);
    const std::int32_t code = xml2calc(state, parser, length, static_cast<char*>(buffer.addr));
    std::memcpy(length_word.addr, &length, sizeof length);
    return code;
}

}  // namespace ostrakon
