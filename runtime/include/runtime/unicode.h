// Unicode: the multi-byte character judgement of single-byte text and the
// national (UTF-16) character services.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrakon {

// Multi-byte characters. Bytes are judged as strict UTF-8 (runtime/utf8.h).
//
// rts_mbcs_char_len judges the byte position `at`, looking at no more than
// max_bytes bytes from there (the writer offers 2). Its result:
//     1        an ASCII byte (0x00 to 0x7F);
//     2 to 4   the first byte of a sequence of that length whose second byte
//              continues it as well-formed UTF-8 requires (E0 takes A0-BF,
//              ED 80-9F, F0 90-BF, F4 80-8F, every other lead byte 80-BF);
//     0        a continuation byte (0x80 to 0xBF): a position inside a
//              character, accepted, since whether a lead byte precedes it
//              cannot be seen from here;
//     kRtsMbcsRefused  a byte that never occurs in UTF-8 (0xC0, 0xC1, 0xF5 to
//              0xFF), a lead byte whose next byte does not continue it, a
//              lead byte with fewer than 2 bytes to consider, or nothing to
//              consider at all (null address or max_bytes 0).
// Only the second byte of a sequence is judged; the service never reads
// beyond it.
inline constexpr std::int32_t kRtsMbcsRefused = -1;
std::int32_t rts_mbcs_char_len_beyond_ascii(const std::uint8_t* at, std::uint32_t max_bytes);

// ASCII, the usual case, is judged inline: the writer asks once per byte.
inline std::int32_t rts_mbcs_char_len(const std::uint8_t* at, std::uint32_t max_bytes) {
    if (at != nullptr && max_bytes > 0 && at[0] < 0x80) return 1;
    return rts_mbcs_char_len_beyond_ascii(at, max_bytes);
}

// National characters: UTF-16 code units of two bytes each, high byte
// first. A run of k national characters is 2k bytes.
inline constexpr std::size_t kNationalCharBytes = 2;

// Converts n single-byte characters into exactly n national characters
// (2n bytes at target). The bytes are read as UTF-8: every well-formed
// sequence becomes its code unit, a supplementary character a surrogate
// pair, and every byte that is not part of a well-formed sequence becomes
// U+FFFD. An ASCII byte therefore becomes the code unit of the same value.
// Multi-byte sequences yield fewer characters than bytes; the rest of the
// target is filled up with national spaces (0x0020), so the target always
// holds n characters. A single byte of a multi-byte character converted on
// its own, as the writer's escaping walk converts the bytes before an
// entity, is not a well-formed sequence and becomes U+FFFD.
void rts_nat_convert(const std::uint8_t* source, std::size_t n, std::uint8_t* target);

// Copies k national characters; source and target may overlap.
void rts_nat_move(const std::uint8_t* source, std::size_t k, std::uint8_t* target);

// True when the two national characters hold the same two bytes.
inline bool rts_nat_equal(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }

// True when each of the k national characters is the national space; true
// for k = 0.
bool rts_nat_all_spaces(const std::uint8_t* run, std::size_t k);

// True when the national character's value is below 0x0020.
inline bool rts_nat_below_space(const std::uint8_t* c) { return c[0] == 0x00 && c[1] < 0x20; }

}  // namespace ostrakon
