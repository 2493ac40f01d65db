// XMLCHK_GENERATE: one piece in single-byte characters.
#include "xmlwriter/output.h"

namespace ostrakon {
namespace {

using namespace xmlchk;

// Offers every byte but the last to the multi-byte service, two bytes to
// consider each time; the return-code word keeps the latest result.
bool multibyte_check(const std::uint8_t* item, std::uint64_t length, WriterState& state) {
    for (std::uint64_t p = 0; p + 1 < length; ++p) {
        state.return_code = rts_mbcs_char_len(item + p, 2);
        if (state.return_code < 0) return false;
    }
    return true;
}

void generate(Args args, WriterState& state) {
    const ElementName name = element_name(rts_arg(args, 1));
    const Arg item = rts_arg(args, 2);
    const Destination to{rts_arg(args, 3), rts_arg_info(args, 3), rts_arg(args, 6)};
    if (item.addr == nullptr) {
        place_lone_tag<ByteOutput>(state, to, name);
        return;
    }
    const Options options = decode_options(read_flags(rts_arg(args, 5)));
    if (!options.numeric && !multibyte_check(bytes_of(item), item.len, state)) {
        report_failure(to.status, kXmlchkMultiByteRefused);
        return;
    }
    const Content content = prepare_alphanumeric(bytes_of(item), item.len, options);
    place_element<AlphanumericForm, ByteOutput>(state, to, name, content);
}

}  // namespace

std::int32_t xmlchk_generate_module(Args args) {
    WriterState& state = writer_state();
    generate(args, state);
    report_count(rts_arg(args, 4), state.position);
    return state.return_code;
}

}  // namespace ostrakon
