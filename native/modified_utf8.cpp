// The repair of a response for the JVM: each byte that is not part of a
// sequence of modified UTF-8 (utf8.h) becomes U+FFFD.
#include <cstdint>
#include <cstring>

#include "native/native.h"
#include "runtime/utf8.h"

namespace ostrakon {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
constexpr std::size_t kReplacementSize = 3;

template <typename Sink>
void walk(std::string_view text, Sink sink) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const std::size_t n = utf8_modified_length(p, static_cast<std::size_t>(end - p));
        sink(p, n);
        p += n == 0 ? 1 : n;
    }
}

}  // namespace

std::size_t modified_utf8_repaired_size(std::string_view text) {
    std::size_t size = 0;
    walk(text, [&](const std::uint8_t*, std::size_t n) { size += n == 0 ? kReplacementSize : n; });
    return size;
}

void repair_modified_utf8(std::string_view text, char* out) {
    walk(text, [&](const std::uint8_t* p, std::size_t n) {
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
