// The writer's state and its two entries without parameters.
#include "xmlwriter/writer_state.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon {
namespace xmlchk {
namespace {

// Internal linkage leaves writer_state() as the way in from other files, so the set-up check
// precedes each use.
WriterState state;

}  // namespace

WriterState& writer_state() {
    if (!state.set_up) {
        state.position = 0;
        state.set_up = true;
    }
    return state;
}

void report_count(Arg count, std::uint64_t position) {
    // The length is a minimum: a longer argument gets the count in its first 8 bytes and keeps the
    // rest.
    if (count.addr == nullptr || count.len < sizeof(std::uint64_t)) return;
    store_be<std::uint64_t>(count.addr, position);
}

void report_failure(Arg status, std::int32_t code) {
    if (status.addr == nullptr || status.len < sizeof(std::int32_t)) return;
    store_be<std::int32_t>(status.addr, code);
}

std::uint8_t read_flags(Arg flags) {
    if (flags.addr == nullptr || flags.len < 1) return 0;
    return *static_cast<const std::uint8_t*>(flags.addr);
}

}  // namespace xmlchk

std::int32_t xmlchk_module(Args) { return xmlchk::writer_state().return_code; }

std::int32_t xmlchk_reset_module(Args) {
    xmlchk::WriterState& s = xmlchk::writer_state();
    // Only the position restarts; return_code keeps the latest check's result, which the reset
    // then returns.
    s.position = 0;
    return s.return_code;
}

}  // namespace ostrakon

// An empty argument list is enough because the reset reads none.
extern "C" std::int32_t XMLCHK_RESET(void) { return ostrakon::xmlchk_reset_module({}); }
