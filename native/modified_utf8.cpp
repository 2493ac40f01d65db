#include <cstdint>
#include <cstring>

#include "native/native.h"

namespace ostrakon {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
constexpr std::size_t kReplacementSize = 3;

bool continues(const unsigned char* p, const unsigned char* end, unsigned char low = 0x80,
               unsigned char high = 0xBF) {
    return p < end && *p >= low && *p <= high;
}

// The length of the valid sequence at p, or 0 when the byte there starts none.
std::size_t sequence_length(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    if (lead >= 0x01 && lead <= 0x7F) return 1;
    if (lead == 0xC0) return continues(p + 1, end, 0x80, 0x80) ? 2 : 0;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(p + 1, end) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        return continues(p + 1, end, low) && continues(p + 2, end) ? 3 : 0;
    }
    return 0;
}

template <typename Sink>
void walk(std::string_view text, Sink sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const std::size_t n = sequence_length(p, end);
        sink(p, n);
        p += n == 0 ? 1 : n;
    }
}

}  // namespace

std::size_t modified_utf8_repaired_size(std::string_view text) {
    std::size_t size = 0;
    walk(text, [&](const unsigned char*, std::size_t n) { size += n == 0 ? kReplacementSize : n; });
    return size;
}

void repair_modified_utf8(std::string_view text, char* out) {
    walk(text, [&](const unsigned char* p, std::size_t n) {
        if (n == 0) {
            std::memcpy(out, kReplacement, kReplacementSize);
            out += kReplacementSize;
        } else {
            std::memcpy(out, p, n);
            out += n;
        }
    });
}

}  // namespace ostrakon
