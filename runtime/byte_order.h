// Byte order. Fixed-width records are byte arrays; these are the only way
// their binary fields are read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrakon {

// Works through shifts on a 64-bit value, so T is an integer of at most eight bytes; the bytes 34
// 12 give 0x1234 on any machine.
template <typename T>
T load_le(const void* at) {
    unsigned char b[sizeof(T)];
    // Copying into a local array lets the field start at any address, aligned or not.
    std::memcpy(b, at, sizeof(T));
    std::uint64_t v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
    return static_cast<T>(v);
}

template <typename T>
void store_le(void* at, T value) {
    unsigned char b[sizeof(T)];
    // A negative value is sign-extended here and only its low bytes are kept: -2 as a 16-bit T is
    // stored as FE FF.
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
    // Filled from the last byte back, so 0x1234 is stored as 12 34.
    for (std::size_t i = sizeof(T); i-- > 0; v >>= 8) b[i] = static_cast<unsigned char>(v);
    std::memcpy(at, b, sizeof(T));
}

}  // namespace ostrakon
