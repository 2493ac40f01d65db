// The parser's verdict on a request, for the host to say why the library
// rejected it: the same parser the request module runs, over the same bytes,
// with none of the state that lasts between calls.
#pragma once

#include <cstdint>

namespace ostrakon {

// The verdict in one 64-bit word, from the lowest bit: the fault's byte
// offset (16 bits), the fault's code (8 bits, XmlFault; 0 when the parser
// reads the document to its end, the other fields 0 then too), the byte
// offset and the byte length of the name of the innermost element open at
// the fault (16 bits each, both 0 when none is open). Every offset and
// length fits its 16 bits, as a document the request module reads holds at
// most kExchangeBufferSize bytes.
inline constexpr int kDiagnosisCodeShift = 16;
inline constexpr int kDiagnosisOpenOffsetShift = 24;
inline constexpr int kDiagnosisOpenLengthShift = 40;

// A request longer than kExchangeBufferSize, which the request module
// rejects unread.
inline constexpr std::int64_t kDiagnosisTooLong = -1;
// No verdict: the JNI function had no request or no memory to read it into.
inline constexpr std::int64_t kDiagnosisNotRead = -2;

// Parses document[0, length) to its end or its fault; kDiagnosisTooLong for
// a length outside 0 to kExchangeBufferSize.
std::int64_t diagnose_request(const char* document, std::int32_t length);

}  // namespace ostrakon
