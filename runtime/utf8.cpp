// UTF-8 judgement: the multi-byte character service.
#include "runtime/runtime.h"

namespace ostrakon {
namespace {

// What a first byte says about the sequence it starts.
struct Lead {
    std::size_t length;  // 1 to 4; 0 for a continuation byte or a byte UTF-8 never holds
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr bool is_continuation(std::uint8_t b) { return b >= 0x80 && b <= 0xBF; }

constexpr Lead lead_of(std::uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

constexpr bool continues(const Lead& lead, std::uint8_t second) {
    return second >= lead.second_min && second <= lead.second_max;
}

}  // namespace

std::int32_t rts_mbcs_char_len_beyond_ascii(const std::uint8_t* at, std::uint32_t max_bytes) {
    if (at == nullptr || max_bytes == 0) return kRtsMbcsRefused;
    if (is_continuation(at[0])) return 0;
    const Lead lead = lead_of(at[0]);
    if (lead.length == 1) return 1;
    if (lead.length == 0 || max_bytes < 2 || !continues(lead, at[1])) return kRtsMbcsRefused;
    return static_cast<std::int32_t>(lead.length);
}

}  // namespace ostrakon
