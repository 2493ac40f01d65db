// The response document's layout, written once: the root element and the
// record's five fields as its children, in the order they go out. The
// response's writer (response.cpp), the tests' expected responses and the
// benchmarks' comparison rows take the names from here; the Java host's
// reader is checked against this file by a test.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "calc/reckoner.h"

namespace ostrakon::response_layout {

inline constexpr std::string_view kRoot = "RECKONER-INTERFACE";

// What a field's element holds.
enum class Content : std::uint8_t {
    decimal,    // the binary field in decimal: "-" before a negative value, no leading zeros
    operation,  // the byte as it is, an entity for a special character, or, below
                // a space, the element in the writer's hex form
    message,    // the calculator's message without its trailing spaces
};

struct Field {
    std::string_view name;
    RecordField record;
    Content content;
};

inline constexpr std::array<Field, 5> kFields{{
    {"RI-OPERAND-1", kOperand1, Content::decimal},
    {"RI-OPERAND-2", kOperand2, Content::decimal},
    {"RI-OPERATION", kOperation, Content::operation},
    {"RI-RESULT", kResult, Content::decimal},
    {"RI-RESULT-MESSAGE", kResultMessage, Content::message},
}};
inline constexpr const Field& kOperand1Field = kFields[0];
inline constexpr const Field& kOperand2Field = kFields[1];
inline constexpr const Field& kOperationField = kFields[2];
inline constexpr const Field& kResultField = kFields[3];
inline constexpr const Field& kMessageField = kFields[4];

// The three a request sets; the other two the calculator makes.
inline constexpr std::size_t kInputFields = 3;

// The elements go out in the record's order, every field once.
constexpr bool in_record_order() {
    std::size_t next = 0;
    for (const Field& f : kFields) {
        if (f.record.offset != next) return false;
        next += f.record.width;
    }
    return next == kRecordSize;
}
static_assert(in_record_order());

}  // namespace ostrakon::response_layout
