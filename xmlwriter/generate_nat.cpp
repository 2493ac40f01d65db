// One piece in national characters, its content from a single-byte data item
// or, when there is none, from a national one.
#include "output.h"

namespace ostrakon::xmlchk {

Outcome generate_national(WriterState& state, Bytes name_bytes, Bytes item, Bytes national_item, Options options,
                          Area area) {
    const ElementName name = element_name(name_bytes);
    if (item.data != nullptr) {
        // Converted, never refused: no multi-byte check on this path.
        const Content content = prepare_alphanumeric(item.data, item.size, options);
        return place_element<AlphanumericForm, NationalOutput>(state, area, name, content);
    }
    if (national_item.data != nullptr) {
        const std::uint64_t characters = national_item.size / kNationalCharBytes;
        const Content content =
            prepare_characters<NationalForm>(national_item.data, characters, options.leading_space);
        return place_element<NationalForm, NationalOutput>(state, area, name, content);
    }
    return place_lone_tag<NationalOutput>(state, area, name);
}

}  // namespace ostrakon::xmlchk
