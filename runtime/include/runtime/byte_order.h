// Byte order. Fixed-width records are byte arrays; these are the only way
// their binary fields are read or written.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrakon {

// On a little-endian machine a little-endian field is copied as it is: the
// compiler does not always see that the byte loop is one load.
template <typename T>
T load_le(const void* at) {
    if constexpr (std::endian::native == std::endian::little) {
        T v;
        std::memcpy(&v, at, sizeof(T));
        return v;
    }
    unsigned char b[sizeof(T)];
    std::memcpy(b, at, sizeof(T));
    std::uint64_t v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
    return static_cast<T>(v);
}

template <typename T>
void store_le(void* at, T value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, sizeof(T));
        return;
    }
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

}  // namespace ostrakon
