// The module entries' argument conventions: each decodes its by-reference
// arguments once, calls the typed core and reports through its caller's
// output count and status code.
#include "runtime/byte_order.h"
#include "runtime/unicode.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon::xmlchk {
namespace {

Bytes bytes_of(Arg arg) {
    if (arg.addr == nullptr) return {};
    return {static_cast<const std::uint8_t*>(arg.addr), arg.len};
}

Area area_of(Arg arg, std::uint64_t capacity) { return {static_cast<std::uint8_t*>(arg.addr), capacity}; }

// The option flags byte; 0 when the argument is missing.
std::uint8_t read_flags(Arg flags) {
    if (flags.addr == nullptr || flags.len < 1) return 0;
    return *static_cast<const std::uint8_t*>(flags.addr);
}

// The output count, 8 bytes big-endian, after every call; the status code,
// 4 bytes big-endian, after a failed one. An argument too short for its
// value is left alone.
std::int32_t report(const WriterState& state, Outcome outcome, Arg count, Arg status) {
    if (count.addr != nullptr && count.len >= sizeof(std::uint64_t)) {
        store_be<std::uint64_t>(count.addr, state.position);
    }
    if (outcome != Outcome::written && status.addr != nullptr && status.len >= sizeof(std::int32_t)) {
        store_be<std::int32_t>(status.addr, outcome == Outcome::no_room ? kXmlchkNoRoom : kXmlchkMultiByteRefused);
    }
    return state.return_code;
}

}  // namespace

void reset(WriterState& state) { state.position = 0; }

std::int32_t xmlchk_by_reference(WriterState& state, Args) { return state.return_code; }

std::int32_t reset_by_reference(WriterState& state, Args) {
    reset(state);
    return state.return_code;
}

std::int32_t generate_by_reference(WriterState& state, Args args) {
    const Arg item = rts_arg(args, 2);
    const Options options = item.addr == nullptr ? Options{} : decode_options(read_flags(rts_arg(args, 5)));
    const Outcome outcome = generate(state, bytes_of(rts_arg(args, 1)), bytes_of(item), options,
                                     area_of(rts_arg(args, 3), rts_arg_info(args, 3)));
    return report(state, outcome, rts_arg(args, 4), rts_arg(args, 6));
}

std::int32_t generate_national_by_reference(WriterState& state, Args args) {
    const Options options = decode_options(read_flags(rts_arg(args, 6)));
    // An odd last byte of the area holds no character and is never written.
    const Area area = area_of(rts_arg(args, 4), rts_arg_info(args, 4) / kNationalCharBytes);
    const Outcome outcome = generate_national(state, bytes_of(rts_arg(args, 1)), bytes_of(rts_arg(args, 2)),
                                              bytes_of(rts_arg(args, 3)), options, area);
    return report(state, outcome, rts_arg(args, 5), rts_arg(args, 7));
}

}  // namespace ostrakon::xmlchk
