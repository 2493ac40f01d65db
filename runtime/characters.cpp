// Character moves and fixed-width comparisons.
#include <algorithm>

#include "runtime/runtime.h"

namespace ostrakon {

void rts_move(const char* source, std::size_t source_length, char* destination,
              std::size_t width) {
    const std::size_t copied = std::min(source_length, width);
    if (copied > 0) std::memmove(destination, source, copied);
    std::fill(destination + copied, destination + width, ' ');
}

bool rts_field_equals(std::span<const char> field, std::string_view name) {
    if (name.size() > field.size()) return false;
    if (!std::equal(name.begin(), name.end(), field.begin())) return false;
    return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(name.size()), field.end(),
                       [](char c) { return c == ' '; });
}

}  // namespace ostrakon
