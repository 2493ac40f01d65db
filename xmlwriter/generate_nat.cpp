// XMLCHK_GENERATE_NAT: one piece in national characters, its content from a
// single-byte data item or, when there is none, from a national one.
#include "xmlwriter/output.h"

namespace ostrakon {
namespace {

using namespace xmlchk;

void generate_national(Args args, WriterState& state) {
    const ElementName name = element_name(rts_arg(args, 1));
    const Arg item = rts_arg(args, 2);
    const Arg national_item = rts_arg(args, 3);
    // An odd last byte of the area holds no character and is never written.
    const Destination to{rts_arg(args, 4), rts_arg_info(args, 4) / kNationalCharBytes, rts_arg(args, 7)};
    const Options options = decode_options(read_flags(rts_arg(args, 6)));
    if (item.addr != nullptr) {
        // Converted, never refused: no multi-byte check on this path.
        const Content content = prepare_alphanumeric(bytes_of(item), item.len, options);
        place_element<AlphanumericForm, NationalOutput>(state, to, name, content);
    } else if (national_item.addr != nullptr) {
        const std::uint64_t characters = national_item.len / kNationalCharBytes;
        const Content content =
            prepare_characters<NationalForm>(bytes_of(national_item), characters, options.leading_space);
        place_element<NationalForm, NationalOutput>(state, to, name, content);
    } else {
        place_lone_tag<NationalOutput>(state, to, name);
    }
}

}  // namespace

std::int32_t xmlchk_generate_nat_module(Args args) {
    WriterState& state = writer_state();
    generate_national(args, state);
    report_count(rts_arg(args, 5), state.position);
    return state.return_code;
}

}  // namespace ostrakon
