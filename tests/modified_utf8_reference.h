// The tests' own reading of Java strings: modified UTF-8 made from UTF-16 one
// unit at a time by the rule alone, with nothing done in runs, and UTF-8 read
// into UTF-16 (shortest forms, four-byte forms as surrogate pairs, and
// modified UTF-8's C0 80 and lone halves as the units they stand for).
#pragma once

#include <cstddef>
#include <string>

namespace ostrakon::testing {

inline std::string modified_utf8(const std::u16string& units) {
    std::string out;
    for (const char16_t unit : units) {
        const unsigned u = unit;
        if (u >= 0x01 && u <= 0x7F) {
            out += static_cast<char>(u);
        } else if (u <= 0x7FF) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Text that is neither UTF-8 nor modified UTF-8 has no meaning here: a
// byte that starts no sequence reads as U+FFFD.
inline std::u16string utf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t k) {
            return static_cast<unsigned>(static_cast<unsigned char>(utf8[i + k]));
        };
        const std::size_t left = utf8.size() - i;
        const unsigned b = byte(0);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            i += 1;
        } else if (b >= 0xC0 && b < 0xE0 && left >= 2) {
            out += static_cast<char16_t>(((b & 0x1F) << 6) | (byte(1) & 0x3F));
            i += 2;
        } else if (b >= 0xE0 && b < 0xF0 && left >= 3) {
            out += static_cast<char16_t>(((b & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
            i += 3;
        } else if (b >= 0xF0 && left >= 4) {
            const unsigned code =
                ((b & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            i += 4;
        } else {
            out += u'\uFFFD';
            i += 1;
        }
    }
    return out;
}

// Bytes as the JNI entry hands them to a JVM: each byte that starts no
// sequence of modified UTF-8 (01-7F, C0 80, the shortest two- and
// three-byte forms, surrogate halves included) becomes U+FFFD.
inline std::string jvm_readable(const std::string& bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    const auto continues = [&](std::size_t i) { return i < bytes.size() && (at(i) & 0xC0) == 0x80; };
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned b = at(i);
        std::size_t n = 0;
        if (b >= 0x01 && b <= 0x7F) {
            n = 1;
        } else if (b == 0xC0) {
            n = i + 1 < bytes.size() && at(i + 1) == 0x80 ? 2 : 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = continues(i + 1) ? 2 : 0;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = continues(i + 1) && continues(i + 2) && (b != 0xE0 || at(i + 1) >= 0xA0) ? 3 : 0;
        }
        out += n == 0 ? std::string("\xEF\xBF\xBD") : bytes.substr(i, n);
        i += n == 0 ? 1 : n;
    }
    return out;
}

}  // namespace ostrakon::testing
