// One piece in single-byte characters.
#include "xmlwriter/output.h"

namespace ostrakon::xmlchk {
namespace {

// Offers every byte but the last to the multi-byte service, two bytes to
// consider each time; the return-code word keeps the latest result.
bool multibyte_check(const std::uint8_t* item, std::uint64_t length, WriterState& state) {
    for (std::uint64_t p = 0; p + 1 < length; ++p) {
        state.return_code = rts_mbcs_char_len(item + p, 2);
        if (state.return_code < 0) return false;
    }
    return true;
}

}  // namespace

Outcome generate(WriterState& state, Bytes name_bytes, Bytes item, Options options, Area area) {
    const ElementName name = element_name(name_bytes);
    if (item.data == nullptr) return place_lone_tag<ByteOutput>(state, area, name);
    if (!options.numeric && !multibyte_check(item.data, item.size, state)) return Outcome::multibyte_refused;
    const Content content = prepare_alphanumeric(item.data, item.size, options);
    return place_element<AlphanumericForm, ByteOutput>(state, area, name, content);
}

}  // namespace ostrakon::xmlchk
