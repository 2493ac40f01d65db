#include "native/utf16_to_modified_utf8.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(OSTRAKON_UTF16_AVX2)
#include <immintrin.h>
#endif

namespace ostrakon {
namespace {

// U+0001 to U+007F: the units that stand for themselves as one byte.
constexpr bool is_plain_ascii(std::uint16_t unit) { return unit - 1u < 0x7Fu; }

constexpr std::size_t unit_size(std::uint16_t unit) {
    if (is_plain_ascii(unit)) return 1;
    return unit < 0x800 ? 2 : 3;
}

void put_unit(std::uint16_t unit, char* out) {
    if (is_plain_ascii(unit)) {
        out[0] = static_cast<char>(unit);
    } else if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out[0] = static_cast<char>(0xE0 | (unit >> 12));
        out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// Copies the plain ASCII units at the start, one at a time, up to limit.
std::size_t ascii_run_by_unit(const std::uint16_t* units, std::size_t limit, char* out) {
    std::size_t i = 0;
    for (; i < limit && is_plain_ascii(units[i]); ++i) out[i] = static_cast<char>(units[i]);
    return i;
}

// The low bytes of the four units in a word, as a word that holds them in
// the units' order in memory: the units' places in the wide word and the
// bytes' places in the narrow one follow the same byte order.
std::uint32_t low_bytes(std::uint64_t word) {
    return static_cast<std::uint32_t>((word & 0xFF) | ((word >> 8) & 0xFF00) | ((word >> 16) & 0xFF0000) |
                                      ((word >> 24) & 0xFF000000));
}

// Eight units in two words: no bit above the low seven in any of them, and
// none zero (a zero unit leaves a borrow in its top bit when one is
// subtracted from each; a borrow comes only from a zero unit, so the test is
// exact).
std::size_t ascii_run_portable(const std::uint16_t* units, std::size_t limit, char* out) {
    constexpr std::uint64_t kHighBits = 0xFF80FF80FF80FF80u;
    constexpr std::uint64_t kOnes = 0x0001000100010001u;
    constexpr std::uint64_t kTops = 0x8000800080008000u;
    constexpr auto has_zero = [](std::uint64_t w) { return ((w - kOnes) & ~w & kTops) != 0; };
    std::size_t i = 0;
    for (; i + 8 <= limit; i += 8) {
        std::uint64_t first;
        std::uint64_t second;
        std::memcpy(&first, units + i, sizeof first);
        std::memcpy(&second, units + i + 4, sizeof second);
        if (((first | second) & kHighBits) != 0 || has_zero(first) || has_zero(second)) break;
        const std::uint32_t bytes[2] = {low_bytes(first), low_bytes(second)};
        std::memcpy(out + i, bytes, sizeof bytes);
    }
    return i + ascii_run_by_unit(units + i, limit - i, out + i);
}

#if defined(__SSE2__)
// Thirty-two units packed into two registers of bytes: a unit beyond ASCII
// packs to a byte with its top bit set (one beyond 0xFF saturates to 0xFF),
// U+0000 to a zero byte, so one test on the packed bytes judges them all.
// They are stored only when all are plain; otherwise the sixteen-unit
// steps below find where the run ends.
std::size_t ascii_blocks_sse2(const std::uint16_t* units, std::size_t limit, char* out) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 32 <= limit; i += 32) {
        const auto* in = reinterpret_cast<const __m128i*>(units + i);
        const __m128i p = _mm_packus_epi16(_mm_loadu_si128(in), _mm_loadu_si128(in + 1));
        const __m128i q = _mm_packus_epi16(_mm_loadu_si128(in + 2), _mm_loadu_si128(in + 3));
        const __m128i beyond_or_zero = _mm_or_si128(_mm_or_si128(p, q), _mm_cmpeq_epi8(_mm_min_epu8(p, q), zero));
        if (_mm_movemask_epi8(beyond_or_zero) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16), q);
    }
    return i;
}

// Sixteen units in two registers, compared as signed words: a unit of 0x8000
// or more is negative, so 0 < unit < 0x80 holds for plain ASCII alone. The
// sixteen are packed into sixteen bytes and stored whole, which the limit
// leaves room for; only the plain ones among them count.
std::size_t ascii_run_sse2(const std::uint16_t* units, std::size_t limit, char* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i beyond = _mm_set1_epi16(0x80);
    std::size_t i = ascii_blocks_sse2(units, limit, out);
    for (; i + 16 <= limit; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        const __m128i plain_a = _mm_and_si128(_mm_cmpgt_epi16(a, zero), _mm_cmplt_epi16(a, beyond));
        const __m128i plain_b = _mm_and_si128(_mm_cmpgt_epi16(b, zero), _mm_cmplt_epi16(b, beyond));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
        const auto plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(plain_a, plain_b)));
        if (plain != 0xFFFFu) return i + static_cast<std::size_t>(__builtin_ctz(~plain));
    }
    return i + ascii_run_by_unit(units + i, limit - i, out + i);
}
#endif

#if defined(OSTRAKON_UTF16_AVX2)
// Sixty-four units judged as ascii_blocks_sse2 judges thirty-two: twice as
// many to an instruction, which pays where the units are in the L1 cache
// (a piece of a string read a piece at a time). AVX2 packs each 128-bit half
// of a register on its own, so the halves are put in order before storing.
__attribute__((target("avx2"))) std::size_t ascii_blocks_avx2(const std::uint16_t* units, std::size_t limit,
                                                              char* out) {
    const __m256i zero = _mm256_setzero_si256();
    constexpr int kHalvesInOrder = 0xD8;
    std::size_t i = 0;
    for (; i + 64 <= limit; i += 64) {
        const auto* in = reinterpret_cast<const __m256i*>(units + i);
        const __m256i p = _mm256_packus_epi16(_mm256_loadu_si256(in), _mm256_loadu_si256(in + 1));
        const __m256i q = _mm256_packus_epi16(_mm256_loadu_si256(in + 2), _mm256_loadu_si256(in + 3));
        const __m256i beyond_or_zero =
            _mm256_or_si256(_mm256_or_si256(p, q), _mm256_cmpeq_epi8(_mm256_min_epu8(p, q), zero));
        if (_mm256_movemask_epi8(beyond_or_zero) != 0) break;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(p, kHalvesInOrder));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), _mm256_permute4x64_epi64(q, kHalvesInOrder));
    }
    return i;
}

std::size_t ascii_run_avx2(const std::uint16_t* units, std::size_t limit, char* out) {
    const std::size_t i = ascii_blocks_avx2(units, limit, out);
    return i + ascii_run_sse2(units + i, limit - i, out + i);
}

bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
#endif

// Plain ASCII runs through the given way; every other unit on its own.
template <std::size_t (*AsciiRun)(const std::uint16_t*, std::size_t, char*)>
Utf16Conversion convert(const std::uint16_t* units, std::size_t count, char* out, std::size_t room) {
    std::size_t i = 0;
    std::size_t written = 0;
    while (i < count) {
        const std::size_t run = AsciiRun(units + i, std::min(count - i, room - written), out + written);
        i += run;
        written += run;
        if (i == count) break;
        const std::size_t size = unit_size(units[i]);
        if (size > room - written) return {written, false};
        put_unit(units[i], out + written);
        written += size;
        ++i;
    }
    return {written, true};
}

}  // namespace

Utf16Conversion utf16_to_modified_utf8_portable(const std::uint16_t* units, std::size_t count, char* out,
                                                std::size_t room) {
    return convert<ascii_run_portable>(units, count, out, room);
}

#if defined(__SSE2__)
Utf16Conversion utf16_to_modified_utf8_sse2(const std::uint16_t* units, std::size_t count, char* out,
                                            std::size_t room) {
    return convert<ascii_run_sse2>(units, count, out, room);
}
#endif

#if defined(OSTRAKON_UTF16_AVX2)
Utf16Conversion utf16_to_modified_utf8_avx2(const std::uint16_t* units, std::size_t count, char* out,
                                            std::size_t room) {
    return convert<ascii_run_avx2>(units, count, out, room);
}

bool utf16_avx2_available() {
    static const bool available = has_avx2();
    return available;
}
#endif

Utf16Conversion utf16_to_modified_utf8(const std::uint16_t* units, std::size_t count, char* out, std::size_t room) {
#if defined(OSTRAKON_UTF16_AVX2)
    if (utf16_avx2_available()) return utf16_to_modified_utf8_avx2(units, count, out, room);
#endif
#if defined(__SSE2__)
    return utf16_to_modified_utf8_sse2(units, count, out, room);
#else
    return utf16_to_modified_utf8_portable(units, count, out, room);
#endif
}

}  // namespace ostrakon
