// Moves of national characters and the test of a run for spaces.
#include <cstring>

#include "runtime/unicode.h"

namespace ostrakon {
namespace {

constexpr std::uint8_t kNationalSpace[kNationalCharBytes] = {0x00, 0x20};

}  // namespace

void rts_nat_move(const std::uint8_t* source, std::size_t k, std::uint8_t* target) {
    if (k > 0) std::memmove(target, source, k * kNationalCharBytes);
}

bool rts_nat_all_spaces(const std::uint8_t* run, std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) {
        if (!rts_nat_equal(run + i * kNationalCharBytes, kNationalSpace)) return false;
    }
    return true;
}

}  // namespace ostrakon
