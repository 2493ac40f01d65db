// XML2CALC's driver: the parse loop, the calculator call and the seven
// writer calls that make the response, all in the caller's buffer.
#include <mutex>

#include "request/storage.h"
#include "request/xml2calc.h"

namespace ostrakon::request {
namespace {

constinit Storage module_storage;

// The module's storage is shared by every call, so calls take turns.
constinit std::mutex module_lock;

Arg in(std::string_view name) { return {const_cast<char*>(name.data()), static_cast<std::uint32_t>(name.size())}; }

template <std::size_t N>
Arg in(std::array<char, N>& field) { return {field.data(), N}; }

void route_text(Storage& s, const char* text, std::int32_t length) {
    s.event_text = {};
    s.national_event_text = {};
    if (text == nullptr) return;
    if (rts_field_equals(s.event_name, "CONTENT-NATIONAL-CHARACTER") ||
        rts_field_equals(s.event_name, "ATTRIBUTE-NATIONAL-CHARACTER")) {
        s.national_event_text = {text, length};
    } else {
        s.event_text = {text, length};
    }
}

void parse_request(Storage& s, const char* buffer, std::int32_t length) {
    rts_xml_begin();
    s.parse_handle = nullptr;
    s.parse_work = 0;
    s.parse_document = buffer;
    // A length the buffer cannot hold is parsed as no document at all: the
    // parser must not read past the buffer, nor see a cut request.
    const bool fits = length >= 0 && static_cast<std::size_t>(length) <= kExchangeBufferSize;
    s.parse_length = fits ? length : 0;
    for (;;) {
        const char* text = nullptr;
        std::int32_t text_length = 0;
        rts_xml_parse(&s.parse_handle, &s.parse_document, &text, &s.parse_length, &text_length, &s.xml_status,
                      &s.event_name, &s.parse_work);
        route_text(s, text, text_length);
        handle_event(s);
        if (s.xml_status != 0 || rts_field_equals(s.event_name, "END-OF-DOCUMENT")) break;
    }
    rts_xml_parse(&s.parse_handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::int32_t run_calculator(Storage& s) {
    const Arg args[] = {{s.record.data(), kRecordSize}};
    return rts_find_module("RECKONER", s.reckoner)(Args{args});
}

// One writer call; true while the document may go on.
bool generate(Storage& s, char* buffer, std::string_view name, Arg item) {
    const Arg args[] = {in(name),
                        item,
                        {buffer, kExchangeBufferSize},
                        {s.generate_count.data(), 8},
                        {&s.generate_flags, 1},
                        {&s.xml_status, 4}};
    rts_find_module("XMLCHK_GENERATE", s.xmlchk_generate)(Args{args});
    return s.xml_status == 0;
}

void write_response(Storage& s, char* buffer) {
    rts_find_module("XMLCHK_RESET", s.xmlchk_reset)({});
    constexpr std::uint8_t numeric = 1;
    constexpr std::uint8_t characters = 0;
    if (!generate(s, buffer, "RECKONER-INTERFACE", {})) return;

    rts_edit_int32(ri_operand_1(s.record), s.operand_1_text);
    s.generate_flags = numeric;
    if (!generate(s, buffer, "RI-OPERAND-1", in(s.operand_1_text))) return;

    rts_edit_int32(ri_operand_2(s.record), s.operand_2_text);
    s.generate_flags = numeric;
    if (!generate(s, buffer, "RI-OPERAND-2", in(s.operand_2_text))) return;

    s.generate_flags = characters;
    if (!generate(s, buffer, "RI-OPERATION", {&s.record[kOperation.offset], kOperation.width})) return;

    rts_edit_int64(ri_result(s.record), s.result_text);
    s.generate_flags = numeric;
    if (!generate(s, buffer, "RI-RESULT", in(s.result_text))) return;

    s.generate_flags = characters;
    if (!generate(s, buffer, "RI-RESULT-MESSAGE", {&s.record[kResultMessage.offset], kResultMessage.width})) {
        return;
    }
    generate(s, buffer, "/RECKONER-INTERFACE", {});
}

std::int32_t xml2calc(std::int32_t& length_word, char* buffer) {
    const std::lock_guard lock(module_lock);
    Storage& s = module_storage;
    parse_request(s, buffer, length_word);
    s.return_code = run_calculator(s);
    write_response(s, buffer);
    // The count is 8 bytes, most significant first; its low half is the length.
    length_word = static_cast<std::int32_t>(load_be<std::uint32_t>(&s.generate_count[4]));
    return s.return_code;
}

}  // namespace
}  // namespace ostrakon::request

namespace ostrakon {

std::int32_t xml2calc_module(Args args) {
    const Arg length_word = rts_arg(args, 1);
    const Arg buffer = rts_arg(args, 2);
    if (length_word.len < sizeof(std::int32_t) || buffer.len < kExchangeBufferSize) return kRtsLinkageRefused;
    std::int32_t length;
    std::memcpy(&length, length_word.addr, sizeof length);
    const std::int32_t code = request::xml2calc(length, static_cast<char*>(buffer.addr));
    std::memcpy(length_word.addr, &length, sizeof length);
    return code;
}

}  // namespace ostrakon

extern "C" std::int32_t XML2CALC(std::int32_t* length_word, char* buffer) {
    if (length_word == nullptr || buffer == nullptr) return ostrakon::kRtsLinkageRefused;
    return ostrakon::request::xml2calc(*length_word, buffer);
}
