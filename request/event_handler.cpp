// What each parse event does to the record: the whole definition of the
// request format. Only character content inside RI-OPERAND-1, RI-OPERAND-2
// and RI-OPERATION has an effect; each event replaces the field's value,
// except that white space alone never replaces what an earlier event of the
// same element stored. The parser divides content at a line end written as
// CR LF, so without that "12" CR LF would end as the value of "\n", and a
// request's meaning would hang on how its lines end.
#include <algorithm>

#include "request/storage.h"

namespace ostrakon::request {
namespace {

bool event_is(const Storage& s, PaddedName<30> name) { return rts_field_equals(s.event_name, name); }

bool element_is(const Storage& s, PaddedName<256> name) { return rts_field_equals(s.current_element, name); }

std::int32_t operand_value(Storage& s) {
    rts_numval(s.event_text.address, static_cast<std::uint32_t>(s.event_text.length), s.numval_result);
    return rts_numval_int32(s.numval_result);
}

bool is_white_space(const Text& text) {
    return std::all_of(text.address, text.address + text.length,
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

void store_content(Storage& s) {
    if (s.content_seen && is_white_space(s.event_text)) return;
    s.content_seen = true;
    if (element_is(s, "RI-OPERAND-1")) {
        set_ri_operand_1(s.record, operand_value(s));
    } else if (element_is(s, "RI-OPERAND-2")) {
        set_ri_operand_2(s.record, operand_value(s));
    } else if (element_is(s, "RI-OPERATION")) {
        char operation;
        rts_move(s.event_text.address, static_cast<std::size_t>(s.event_text.length), &operation, 1);
        set_ri_operation(s.record, operation);
    }
}

}  // namespace

void handle_event(Storage& s) {
    if (event_is(s, "START-OF-ELEMENT")) {
        rts_move(s.event_text.address, static_cast<std::size_t>(s.event_text.length), s.current_element.data(),
                 s.current_element.size());
        s.content_seen = false;
    } else if (event_is(s, "CONTENT-CHARACTERS")) {
        store_content(s);
    } else if (event_is(s, "END-OF-ELEMENT")) {
        s.current_element.fill(' ');
        s.content_seen = false;
    }
}

}  // namespace ostrakon::request
