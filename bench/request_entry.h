// The request entry as every native caller sees it: the exported C function
// and its exchange buffer. The benchmarks take its declaration from here
// alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ostrakon/ostrakon.h"

namespace ostrakon::bench {

// The exchange buffer that carries the request in and the response out.
inline constexpr std::size_t kExchangeBytes = OSTRAKON_EXCHANGE_BUFFER_SIZE;

// XML2CALC's shape, which every row of the request benchmark shares: the
// length word holds the request's byte count on entry and the response's on
// return, the buffer the request on entry and the response on return; the
// calculator's return code comes back.
using RequestEntry = std::int32_t (*)(std::int32_t* length_word, char* buffer);

}  // namespace ostrakon::bench
