// A message as the record's message field holds it, for the tests of the
// calculator and of the writer that read or write that field.
#pragma once

#include <string>
#include <string_view>

#include "ostrakon/ostrakon.h"

namespace ostrakon::testing {

// The text, then spaces to the field's width, as the calculator fills it.
inline std::string padded_message(std::string_view text) {
    std::string field(text);
    field.resize(OSTRAKON_RI_RESULT_MESSAGE_WIDTH, ' ');
    return field;
}

}  // namespace ostrakon::testing
