// Internal to the native module: the library's entries over its one
// process-wide state, the module entries that the module table names, each
// changing the state as one call served alone would. The exported entries
// (XML2CALC, RECKONER, XMLCHK_RESET) are declared in ostrakon/ostrakon.h.
#pragma once

#include <cstdint>

#include "request/xml2calc.h"
#include "runtime/linkage.h"

namespace ostrakon {

// The request's three steps on the process's state, as XML2CALC runs them,
// for the library's own doors, which hold typed values already.
std::int32_t xml2calc_shared(std::int32_t& length_word, char* buffer);

// Settles a request's fields on the process's state as one call served
// alone would, and returns the calculator's code.
std::int32_t settle_shared(const RequestFields& fields, request::Response& response);

std::int32_t xml2calc_module(Args args);
std::int32_t xmlchk_module(Args args);
std::int32_t xmlchk_reset_module(Args args);
std::int32_t xmlchk_generate_module(Args args);
std::int32_t xmlchk_generate_nat_module(Args args);

}  // namespace ostrakon
