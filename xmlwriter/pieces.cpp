// The single-byte elements a caller writes into memory of its own.
#include "xmlwriter/pieces.h"

#include "output.h"

namespace ostrakon::xmlchk {

std::uint8_t* write_element(std::uint8_t* at, const ElementName& name, const Content& content) {
    return put_element<AlphanumericForm>(ByteOutput(at), name, content).at();
}

std::uint8_t* write_content(std::uint8_t* at, const Content& content) {
    return put_content<AlphanumericForm>(ByteOutput(at), content).at();
}

}  // namespace ostrakon::xmlchk
