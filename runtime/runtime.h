// The run-time layer the modules stand on: byte-order accessors, the module
// calling convention and linkage, number conversion and editing, character
// moves and tests. Nothing here allocates; every service is safe to call on
// any bytes it is given with their true lengths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#if defined(_WIN32)
#define OSTRAKON_EXPORT __declspec(dllexport)
#else
#define OSTRAKON_EXPORT __attribute__((visibility("default")))
#endif

namespace ostrakon {

// ---- Byte order. Fixed-width records are byte arrays; these are the only
// way their binary fields are read or written.

template <typename T>
T load_le(const void* at) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, at, sizeof(T));
    std::uint64_t v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
    return static_cast<T>(v);
}

template <typename T>
void store_le(void* at, T value) {
    unsigned char b[sizeof(T)];
    auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i, v >>= 8) b[i] = static_cast<unsigned char>(v);
    std::memcpy(at, b, sizeof(T));
}

template <typename T>
T load_be(const void* at) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, at, sizeof(T));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | b[i];
    return static_cast<T>(v);
}

template <typename T>
void store_be(void* at, T value) {
    unsigned char b[sizeof(T)];
    auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = sizeof(T); i-- > 0; v >>= 8) b[i] = static_cast<unsigned char>(v);
    std::memcpy(at, b, sizeof(T));
}

// ---- Module calling convention. Every argument travels by reference with
// its length in bytes; an argument that is not passed is {nullptr, 0}.
// Every entry returns a signed 32-bit code.

struct Arg {
    void* addr = nullptr;
    std::uint32_t len = 0;
};
using Args = std::span<const Arg>;
using ModuleEntry = std::int32_t (*)(Args);

// Argument information: n = 0 gives the number of arguments passed; n >= 1
// gives the length in bytes of argument n, 0 when it was not passed.
std::uint32_t rts_arg_info(Args args, std::uint32_t n);

// Argument n (1-based) as it was passed, {nullptr, 0} beyond the count.
Arg rts_arg(Args args, std::uint32_t n);

// What an entry returns when the linkage cannot run it: the name is not in
// the module table, or an argument is shorter than the entry requires.
inline constexpr std::int32_t kRtsLinkageRefused = -1;

struct ModuleRow {
    std::string_view name;
    ModuleEntry entry;
};

// The library's one table of module entries, defined where all modules are
// linked together.
std::span<const ModuleRow> library_modules();

// A caller's cached resolution of a module name.
struct ModuleBinding {
    ModuleEntry entry = nullptr;
};

// Resolves a module name (trailing spaces ignored, case-sensitive) in the
// module table and stores it in the binding; a binding that already holds an
// entry is returned as it is. A name not in the table resolves to an entry
// that touches nothing and returns kRtsLinkageRefused, so a caller always
// gets something callable.
ModuleEntry rts_find_module(std::string_view name, ModuleBinding& binding);

// Readies the run-time layer. All of its state is constant-initialised, so
// this has nothing to build and may be called any number of times.
std::int32_t rts_init();

// ---- Numeric-value conversion.
//
// rts_numval reads a decimal number out of text and leaves its value in a
// 24-byte result area; rts_numval_int32 turns that value into a signed 32-bit
// integer. Together they give a value for every text and never fail.
//
// Accepted syntax (W = space, tab, line feed or carriage return):
//     W* [ ("+" | "-") W* ] digits [ "." digits? ] W*
//     W* [ ("+" | "-") W* ] "." digits W*
// with any number of digits. Anything else, the empty text and white space
// alone included, is not a number and has the value 0. A fraction is
// truncated toward zero ("-7.9" is -7). A value beyond the 32-bit range is
// clamped to the nearest bound ("99999999999" is 2147483647). "-0" is 0.
//
// Result area: bytes 0-7 the integer part, truncated toward zero and clamped
// to the signed 64-bit range, little-endian; byte 8 is 1 when the text was a
// number and 0 when it was not; bytes 9-23 are zero.
using NumvalArea = std::array<std::uint8_t, 24>;
void rts_numval(const char* text, std::uint32_t length, NumvalArea& result);
std::int32_t rts_numval_int32(const NumvalArea& result);

// ---- Numeric editing into sign-and-digits fields: position 1 holds "-" for
// a negative value and a space otherwise; the rest holds the magnitude,
// right-aligned with leading zeros. Every value of the type fits its field.
using Operand32Text = std::array<char, 11>;
using Result64Text = std::array<char, 21>;
void rts_edit_int32(std::int32_t value, Operand32Text& field);
void rts_edit_int64(std::int64_t value, Result64Text& field);

// ---- Characters.

// Copies as much of the source as fits into the destination, left-justified,
// and fills the rest of the destination with spaces.
void rts_move(const char* source, std::size_t source_length, char* destination,
              std::size_t width);

// A name padded with spaces to a field's width, made at compile time, so that
// a field is compared with it over its whole width in one comparison. A name
// longer than the field does not compile.
template <std::size_t Width>
struct PaddedName {
    std::array<char, Width> text{};
    template <std::size_t N>
    consteval PaddedName(const char (&name)[N]) {
        static_assert(N - 1 <= Width, "the name is longer than its field");
        for (std::size_t i = 0; i < Width; ++i) text[i] = i < N - 1 ? name[i] : ' ';
    }
};

template <std::size_t Width>
bool rts_field_equals(const std::array<char, Width>& field, std::type_identity_t<PaddedName<Width>> name) {
    return std::memcmp(field.data(), name.text.data(), Width) == 0;
}

constexpr bool rts_is_digit(char c) { return c >= '0' && c <= '9'; }

// ---- Multi-byte characters. Bytes are judged as UTF-8.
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

// ---- National characters: UTF-16 code units of two bytes each, high byte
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
inline bool rts_nat_equal(const std::uint8_t* a, const std::uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1];
}

// True when each of the k national characters is the national space; true
// for k = 0.
bool rts_nat_all_spaces(const std::uint8_t* run, std::size_t k);

// True when the national character's value is below 0x0020.
inline bool rts_nat_below_space(const std::uint8_t* c) { return c[0] == 0x00 && c[1] < 0x20; }

}  // namespace ostrakon
