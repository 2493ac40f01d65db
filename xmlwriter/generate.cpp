// One piece in single-byte characters.
#include <cstring>

#include "xmlwriter/output.h"

namespace ostrakon::xmlchk {
namespace {

// The number of ASCII bytes the run starts with, eight at a time.
std::uint64_t ascii_prefix(const std::uint8_t* run, std::uint64_t n) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t p = 0;
    for (std::uint64_t eight; p + 8 <= n; p += 8) {
        std::memcpy(&eight, run + p, 8);
        if ((eight & kHighBits) != 0) break;
    }
    while (p < n && run[p] < 0x80) ++p;
    return p;
}

// Offers every byte but the last to the multi-byte service, two bytes to
// consider each time; the return-code word keeps the latest result. The
// service judges an ASCII byte 1 without looking further, so a run of them
// is judged at once.
bool multibyte_check(const std::uint8_t* item, std::uint64_t length, WriterState& state) {
    if (length < 2) return true;
    const std::uint64_t offered = length - 1;
    std::uint64_t p = ascii_prefix(item, offered);
    if (p > 0) state.return_code = 1;
    for (; p < offered; ++p) {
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
