// XML2CALC, the request module: parses a request document into its
// RECKONER-INTERFACE record, runs the calculator on it and writes the whole
// record back as the response document, in the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/runtime.h"

namespace ostrakon {

// The exchange buffer that carries the request in and the response out.
inline constexpr std::size_t kExchangeBufferSize = 32767;

// The module entry for the linkage: the length word (4 bytes) and the buffer
// (kExchangeBufferSize bytes); shorter arguments are refused untouched.
std::int32_t xml2calc_module(Args args);

}  // namespace ostrakon

// The exported entry, C calling convention. length_word holds the request's
// byte count on entry and the response's on return; buffer is the
// kExchangeBufferSize-byte exchange buffer. A length outside 0 to
// kExchangeBufferSize is answered as a rejected request, so the parser never
// reads past the buffer and never sees a cut document. Returns the
// calculator's return code (2, or 16 after an overflow). Calls from several
// threads are serialised.
extern "C" OSTRAKON_EXPORT std::int32_t XML2CALC(std::int32_t* length_word, char* buffer);
