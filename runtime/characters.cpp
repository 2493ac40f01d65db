// Character moves.
#include <algorithm>
#include <cstring>

#include "runtime/characters.h"

namespace ostrakon {

void rts_move(const char* source, std::size_t source_length, char* destination,
              std::size_t width) {
    const std::size_t copied = std::min(source_length, width);
    // With nothing to copy, memmove is not called, so an empty source may be null; otherwise the
    // two runs may overlap.
    if (copied > 0) std::memmove(destination, source, copied);
    std::fill(destination + copied, destination + width, ' ');
}

}  // namespace ostrakon
