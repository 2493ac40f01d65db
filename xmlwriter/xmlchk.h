// XMLCHK, the XML writer: builds a document in the caller's output area one
// piece per call, a lone tag or a whole element made from one data item.
// The single-byte entry writes bytes; the national entry writes UTF-16 code
// units, high byte first. Every piece is measured before it is written and
// is written whole or not at all. The writer keeps one value between calls,
// the output position, shared by both generate entries.
#pragma once

#include <cstdint>

#include "ostrakon/ostrakon.h"
#include "runtime/linkage.h"

namespace ostrakon {

// Status codes the generate entries store, 4 bytes big-endian, when a call
// fails; a successful call leaves the status code as it was.
inline constexpr std::int32_t kXmlchkNoRoom = 400;          // the piece does not fit
inline constexpr std::int32_t kXmlchkMultiByteRefused = 500;  // single-byte entry only

// Option flags, one byte, the sum of the options wanted. Decoded by taking
// 16, then 2, then 1 off in turn, so 4 means as-is and numeric.
inline constexpr std::uint8_t kXmlchkNumeric = 1;       // edit sign and leading zeros
inline constexpr std::uint8_t kXmlchkAsIs = 2;          // with numeric: the item unchanged
inline constexpr std::uint8_t kXmlchkLeadingSpace = 16;  // trim leading, not trailing, spaces

// Every entry returns the return-code word: the result of the latest
// multi-byte check, 0 before the first.

// XMLCHK: the first-call set-up, nothing else.
std::int32_t xmlchk_module(Args args);

// XMLCHK_RESET: the output position goes back to 0. No arguments.
std::int32_t xmlchk_reset_module(Args args);

// XMLCHK_GENERATE(element name, data item or none, output area,
//                 output count [8 bytes BE], option flags [1 byte],
//                 status code [4 bytes BE])
// Lengths come with the arguments. A name beginning with "/" and no data
// item writes an end tag. Positions and the capacity count bytes.
std::int32_t xmlchk_generate_module(Args args);

// XMLCHK_GENERATE_NAT(element name, data item or none, national data item or
//                     none, national output area, output count, option
//                     flags, status code)
// Writes national characters; positions and the capacity count them (the
// area's size halved, an odd last byte never written). The data item, when
// given, is prepared as the single-byte entry prepares it but is not refused
// for its multi-byte characters; it is converted. The national data item is
// used only when no data item is given.
std::int32_t xmlchk_generate_nat_module(Args args);

}  // namespace ostrakon
