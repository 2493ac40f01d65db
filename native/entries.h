// Internal to the native module: the library's entries over its one
// process-wide state, the module entries that the module table names, each
// changing the state as one call served alone would. The exported entries
// (XML2CALC, RECKONER, XMLCHK_RESET) are declared in ostrakon/ostrakon.h.
#pragma once

#include <cstdint>

#include "runtime/linkage.h"

namespace ostrakon {

std::int32_t xml2calc_module(Args args);
std::int32_t xmlchk_module(Args args);
std::int32_t xmlchk_reset_module(Args args);
std::int32_t xmlchk_generate_module(Args args);
std::int32_t xmlchk_generate_nat_module(Args args);

}  // namespace ostrakon
