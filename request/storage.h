// The request module's static storage: one instance per process, kept from
// one request to the next.
#pragma once

#include <array>
#include <cstdint>

#include "calc/reckoner.h"
#include "runtime/linkage.h"
#include "runtime/characters.h"
#include "runtime/numbers.h"
#include "runtime/xml_events.h"

namespace ostrakon::request {

struct Text {
    const char* address = nullptr;
    std::int32_t length = 0;
};

template <std::size_t N>
constexpr std::array<char, N> spaces() {
    std::array<char, N> a{};
    a.fill(' ');
    return a;
}

// Before the first request: both operands 0, the operation a space, the
// result 0 and the message all spaces.
constexpr ReckonerInterface initial_record() {
    ReckonerInterface r{};
    r[kOperation.offset] = ' ';
    for (std::size_t i = 0; i < kResultMessage.width; ++i) r[kResultMessage.offset + i] = ' ';
    return r;
}

struct Storage {
    ReckonerInterface record = initial_record();
    std::int32_t xml_status = 0;
    XmlEventName event_name{};
    Text event_text;
    Text national_event_text;
    std::array<char, 256> current_element = spaces<256>();
    // Set once a character event of the open element has been acted on.
    bool content_seen = false;
    NumvalArea numval_result{};

    XmlParseHandle parse_handle = nullptr;
    std::int32_t parse_work = 0;
    const char* parse_document = nullptr;
    std::int32_t parse_length = 0;

    std::array<std::uint8_t, 8> generate_count{};
    std::uint8_t generate_flags = 0;
    Operand32Text operand_1_text{};
    Operand32Text operand_2_text{};
    Result64Text result_text{};

    ModuleBinding reckoner;
    ModuleBinding xmlchk_reset;
    ModuleBinding xmlchk_generate;
    std::int32_t return_code = 0;
};

// Acts on one parse event: tracks the open element and stores the content of
// the three input elements into the record.
void handle_event(Storage& s);

}  // namespace ostrakon::request
