// UTF-8 judgement and conversion: the multi-byte character service and the
// single-byte to national conversion read bytes as strict UTF-8 (utf8.h).
#include "runtime/byte_order.h"
#include "runtime/unicode.h"
#include "runtime/utf8.h"

namespace ostrakon {
namespace {

std::uint8_t* put_unit(std::uint8_t* at, char32_t unit) {
    store_be<std::uint16_t>(at, static_cast<std::uint16_t>(unit));
    return at + kNationalCharBytes;
}

std::uint8_t* put_code(std::uint8_t* at, char32_t code) {
    if (code < 0x10000) return put_unit(at, code);
    const char32_t offset = code - 0x10000;
    at = put_unit(at, 0xD800 + (offset >> 10));
    return put_unit(at, 0xDC00 + (offset & 0x3FF));
}

}  // namespace

std::int32_t rts_mbcs_char_len_beyond_ascii(const std::uint8_t* at, std::uint32_t max_bytes) {
    if (at == nullptr || max_bytes == 0) return kRtsMbcsRefused;
    if (utf8_is_continuation(at[0])) return 0;
    const Utf8Lead lead = utf8_lead(at[0]);
    if (lead.length == 1) return 1;
    if (lead.length == 0 || max_bytes < 2 || !utf8_second_continues(lead, at[1])) return kRtsMbcsRefused;
    return static_cast<std::int32_t>(lead.length);
}

void rts_nat_convert(const std::uint8_t* source, std::size_t n, std::uint8_t* target) {
    // A sequence of k bytes yields at most k code units, so the characters
    // written never outrun the n the target holds.
    std::uint8_t* out = target;
    for (std::size_t in = 0; in < n;) {
        if (source[in] < 0x80) {
            out[0] = 0x00;
            out[1] = source[in++];
            out += kNationalCharBytes;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = utf8_decode_strict(source + in, n - in, code);
        if (length == 0) {
            out = put_unit(out, 0xFFFD);
            ++in;
        } else {
            out = put_code(out, code);
            in += length;
        }
    }
    for (std::uint8_t* const end = target + n * kNationalCharBytes; out != end;) out = put_unit(out, 0x0020);
}

}  // namespace ostrakon
