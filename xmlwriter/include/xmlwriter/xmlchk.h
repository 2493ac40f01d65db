// XMLCHK, the XML writer: builds a document in the caller's output area one
// piece per call, a lone tag or a whole element made from one data item.
// The single-byte form writes bytes; the national form writes UTF-16 code
// units, high byte first. Every piece is measured before it is written and
// is written whole or not at all. The writer keeps two values between
// calls, shared by both forms: the output position and the return-code word
// of the latest multi-byte check.
//
// The module entries decode their by-reference arguments once and call the
// typed core (reset, generate, generate_national). The request module calls
// neither: it writes its response with the steps of pieces.h and leaves the
// state as the core's calls would.
#pragma once

#include <cstdint>

#include "ostrakon/ostrakon.h"
#include "runtime/linkage.h"

namespace ostrakon {

// Status codes the generate entries store, 4 bytes big-endian, when a call
// fails; a successful call leaves the status code as it was.
inline constexpr std::int32_t kXmlchkNoRoom = 400;            // the piece does not fit
inline constexpr std::int32_t kXmlchkMultiByteRefused = 500;  // single-byte entry only

// Option flags, one byte, the sum of the options wanted. Decoded by taking
// 16, then 2, then 1 off in turn, so 4 means as-is and numeric.
inline constexpr std::uint8_t kXmlchkNumeric = 1;        // edit sign and leading zeros
inline constexpr std::uint8_t kXmlchkAsIs = 2;           // with numeric: the item unchanged
inline constexpr std::uint8_t kXmlchkLeadingSpace = 16;  // trim leading, not trailing, spaces

namespace xmlchk {

// What lasts from one writer call to the next.
struct WriterState {
    // Characters written into the output area since the last reset: bytes
    // for the single-byte form, national characters for the national one.
    std::uint64_t position = 0;
    // The result of the latest multi-byte check; every entry returns it.
    std::int32_t return_code = 0;

    bool operator==(const WriterState&) const = default;
};

struct Options {
    bool numeric = false;
    bool as_is = false;
    bool leading_space = false;
};

Options decode_options(std::uint8_t flags);

// A run of bytes; a null address means that it was not passed.
struct Bytes {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
};

// The output area and its capacity in characters of the output's form.
struct Area {
    std::uint8_t* data = nullptr;
    std::uint64_t capacity = 0;
};

enum class Outcome : std::uint8_t {
    written,
    no_room,            // status code 400
    multibyte_refused,  // status code 500
};

// The output position goes back to 0.
void reset(WriterState& state);

// One piece in single-byte characters at the output position: a lone tag
// when no item is passed, else an element. The position advances by the
// piece's length when it is written.
Outcome generate(WriterState& state, Bytes name, Bytes item, Options options, Area area);

// One piece in national characters, its content from the single-byte item
// (converted, never refused for its multi-byte characters) or, when none is
// passed, from the national item (size in bytes, an odd last byte ignored).
Outcome generate_national(WriterState& state, Bytes name, Bytes item, Bytes national_item, Options options,
                          Area area);

// The module entries' argument conventions over a writer state. Every entry
// returns the return-code word: the result of the latest multi-byte check,
// 0 before the first.
//
// XMLCHK: nothing but the return-code word. XMLCHK_RESET: reset, no
// arguments.
std::int32_t xmlchk_by_reference(WriterState& state, Args args);
std::int32_t reset_by_reference(WriterState& state, Args args);

// XMLCHK_GENERATE(element name, data item or none, output area,
//                 output count [8 bytes BE], option flags [1 byte],
//                 status code [4 bytes BE])
// Lengths come with the arguments. A name beginning with "/" and no data
// item writes an end tag. Positions and the capacity count bytes.
std::int32_t generate_by_reference(WriterState& state, Args args);

// XMLCHK_GENERATE_NAT(element name, data item or none, national data item or
//                     none, national output area, output count, option
//                     flags, status code)
// Positions and the capacity count national characters (the area's size
// halved, an odd last byte never written).
std::int32_t generate_national_by_reference(WriterState& state, Args args);

}  // namespace xmlchk
}  // namespace ostrakon
