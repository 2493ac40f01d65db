/*
 * Builds the Java string for a response: plain ASCII passes straight through, other text is
 * measured first and copied only when a byte needs replacing.
 */
#include "native/response_string.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "native/native.h"
#include "runtime/byte_words.h"

namespace ostrakon {
namespace {

// True when every byte is 0x01-0x7F, so the text is valid modified UTF-8 as
// it stands. Eight bytes at a time.
bool plain_ascii_without_nul(const char* text, std::size_t length) {
    using namespace byte_words;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        if (!all_nonzero_ascii(load<std::uint64_t>(text + i))) return false;
    }
    for (; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0 || byte >= 0x80) return false;
    }
    return true;
}

}  // namespace

// NewStringUTF takes no length, so response[length] must already be zero. Returns null if the
// repaired copy cannot be allocated.
jstring new_response_string(JNIEnv* env, const char* response, std::size_t length) {
    if (plain_ascii_without_nul(response, length)) return env->NewStringUTF(response);
    const std::string_view text(response, length);
    const std::size_t repaired_size = modified_utf8_repaired_size(text);
    // A replaced byte grows from one to three, so equal sizes prove nothing was replaced; ten
    // bytes with one bad byte would measure twelve.
    if (repaired_size == length) return env->NewStringUTF(response);
    const std::unique_ptr<char[]> repaired(new (std::nothrow) char[repaired_size + 1]);
    if (!repaired) return nullptr;
    repair_modified_utf8(text, repaired.get());
    repaired[repaired_size] = '\0';
    return env->NewStringUTF(repaired.get());
}

}  // namespace ostrakon
