// XML2CALC, the request module: parses a request document into its
// RECKONER-INTERFACE record, runs the calculator on it and writes the whole
// record back as the response document, in the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ostrakon/ostrakon.h"
#include "runtime/linkage.h"

namespace ostrakon {

// The exchange buffer that carries the request in and the response out.
inline constexpr std::size_t kExchangeBufferSize = OSTRAKON_EXCHANGE_BUFFER_SIZE;

// The module entry for the linkage: the length word (4 bytes) and the buffer
// (kExchangeBufferSize bytes); shorter arguments are refused untouched.
std::int32_t xml2calc_module(Args args);

}  // namespace ostrakon
