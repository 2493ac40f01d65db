// Bytes a machine word at a time: every byte of a word tested at once, and
// the scan of a run's trailing spaces. A word is W, any unsigned integer
// type: the parser takes the machine's own word, the writer and the JNI door
// eight bytes.
//
// A mask test gives the high bit of every byte that passes and nothing else.
// No carry or borrow crosses a byte, so each byte's answer is its own,
// whatever the bytes beside it hold: a word passes whole when its mask is
// kHighs<W>, and tests combine with & and |.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrakon::byte_words {

template <class W>
inline constexpr W kOnes = static_cast<W>(~W{0} / 0xFF);  // 0x01 in every byte
template <class W>
inline constexpr W kHighs = static_cast<W>(kOnes<W> * 0x80);  // each byte's high bit
template <class W>
inline constexpr W kLows = static_cast<W>(kOnes<W> * 0x7F);  // each byte's other bits

// The word at p, in the machine's byte order, read unaligned.
template <class W>
W load(const void* p) {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The byte b in every byte of a word.
template <class W>
constexpr W repeated(std::uint8_t b) {
    return static_cast<W>(kOnes<W> * b);
}

// Bytes that are not zero.
template <class W>
constexpr W nonzero_bytes(W w) {
    constexpr W lows = kLows<W>;
    return static_cast<W>((((w & lows) + lows) | w) & kHighs<W>);
}

// Bytes other than b.
template <class W>
constexpr W bytes_other_than(W w, std::uint8_t b) {
    return nonzero_bytes<W>(static_cast<W>(w ^ repeated<W>(b)));
}

// Bytes from 0x80 up.
template <class W>
constexpr W high_bytes(W w) {
    return static_cast<W>(w & kHighs<W>);
}

// Bytes from 0x20 to 0x7F: ASCII but for the control characters below
// 0x20.
template <class W>
constexpr W printable_ascii_bytes(W w) {
    constexpr W lows = kLows<W>;
    return static_cast<W>(((w & lows) + repeated<W>(0x60)) & ~w & kHighs<W>);
}

// Bytes from 0x01 to 0x7F.
template <class W>
constexpr W nonzero_ascii_bytes(W w) {
    return static_cast<W>(nonzero_bytes<W>(w) & ~w);
}

// Whether every byte of the word passes the mask test.
template <class W>
constexpr bool all(W mask) {
    return mask == kHighs<W>;
}

// The length of the run without its trailing spaces, eight bytes at a time
// while they last: a record's text field is mostly padding. 0 for a run of
// spaces only.
inline std::size_t length_without_trailing_spaces(const std::uint8_t* run, std::size_t n) {
    constexpr std::uint64_t kEightSpaces = repeated<std::uint64_t>(' ');
    while (n >= 8 && load<std::uint64_t>(run + n - 8) == kEightSpaces) n -= 8;
    while (n > 0 && run[n - 1] == ' ') --n;
    return n;
}

}  // namespace ostrakon::byte_words
