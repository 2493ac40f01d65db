// The single-byte pieces a caller writes into memory of its own.
#include "xmlwriter/pieces.h"

#include "output.h"

namespace ostrakon::xmlchk {

Content prepare_single_byte(const std::uint8_t* item) {
    Content c;
    c.first = item;
    c.length = 1;
    if (AlphanumericForm::below_space(item)) {
        c.hex_form = true;
        c.hex_digits = 2;
    } else if (const Entity* e = AlphanumericForm::entity(item)) {
        c.escape_count = 1;
        c.escape_surplus = e->text.size() - 1;
    }
    return c;
}

std::uint8_t* write_element(std::uint8_t* at, const ElementName& name, const Content& content) {
    return put_element<AlphanumericForm>(ByteOutput(at), name, content).at();
}

std::uint8_t* write_content(std::uint8_t* at, const Content& content) {
    return put_content<AlphanumericForm>(ByteOutput(at), content).at();
}

}  // namespace ostrakon::xmlchk
