// One piece in single-byte characters.
#include "output.h"

namespace ostrakon::xmlchk {

// Writes one element, or a lone tag when the item's address is null. A refused item returns before
// anything is placed, so the position does not move.
Outcome generate(WriterState& state, Bytes name_bytes, Bytes item, Options options, Area area) {
    const ElementName name = element_name(name_bytes);
    if (item.data == nullptr) return place_lone_tag<ByteOutput>(state, area, name);
    Content content;
    if (!options.numeric && !options.leading_space) {
        if (!check_and_prepare_characters(item.data, item.size, state.return_code, content)) {
            return Outcome::multibyte_refused;
        }
    } else {
        // A numeric item skips the check, so return_code keeps the result of an earlier call.
        if (!options.numeric && !multibyte_check(item.data, item.size, state.return_code)) {
            return Outcome::multibyte_refused;
        }
        content = prepare_alphanumeric(item.data, item.size, options);
    }
    return place_element<AlphanumericForm, ByteOutput>(state, area, name, content);
}

}  // namespace ostrakon::xmlchk
