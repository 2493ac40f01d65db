// The JNI function of the host's native method reckonerXmlInterface.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "native/native.h"
#include "request/xml2calc.h"
#include "runtime/byte_words.h"
#include "runtime/linkage.h"

#ifndef OSTRAKON_JNI_FUNCTION
#error "OSTRAKON_JNI_FUNCTION names the exported JNI symbol; the build sets it"
#endif

namespace ostrakon {
namespace {

// The length word that tells XML2CALC to reject a request the buffer cannot hold.
constexpr std::int32_t kOverlongLengthWord = static_cast<std::int32_t>(kExchangeBufferSize + 1);

// The exchange buffer with one spare byte behind it for the terminator.
using ExchangeBuffer = std::unique_ptr<char[]>;

ExchangeBuffer new_exchange_buffer() { return ExchangeBuffer(new (std::nothrow) char[kExchangeBufferSize + 1]()); }

// Converts the request straight into the buffer and returns its length word.
// A request the buffer cannot hold is neither converted nor measured in full:
// every character takes at least one byte, so its character count alone
// tells an overlong one, and only a request of at most kExchangeBufferSize
// characters (whose byte count cannot overflow a jsize) has its bytes counted.
std::int32_t load_request(JNIEnv* env, jstring request, char* buffer) {
    const jsize characters = env->GetStringLength(request);
    if (characters < 0 || static_cast<std::size_t>(characters) > kExchangeBufferSize) return kOverlongLengthWord;
    const jsize bytes = env->GetStringUTFLength(request);
    if (bytes < 0 || static_cast<std::size_t>(bytes) > kExchangeBufferSize) return kOverlongLengthWord;
    // Writes the bytes and a terminator, which the spare byte holds. The
    // region is the whole string, so the JVM has no index to refuse and
    // raises no exception to check for.
    env->GetStringUTFRegion(request, 0, characters, buffer);
    return bytes;
}

// True when every byte is 0x01-0x7F, so the text is valid modified UTF-8 as
// it stands. Eight bytes at a time.
bool plain_ascii_without_nul(const char* text, std::size_t length) {
    using namespace byte_words;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        if (!all(nonzero_ascii_bytes(load<std::uint64_t>(text + i)))) return false;
    }
    for (; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0 || byte >= 0x80) return false;
    }
    return true;
}

// The response as a new string; bytes the JVM would misread as modified
// UTF-8 become U+FFFD first. response[length] is a terminator.
jstring new_response_string(JNIEnv* env, const char* response, std::size_t length) {
    if (plain_ascii_without_nul(response, length)) return env->NewStringUTF(response);
    const std::string_view text(response, length);
    const std::size_t repaired_size = modified_utf8_repaired_size(text);
    if (repaired_size == length) return env->NewStringUTF(response);
    const std::unique_ptr<char[]> repaired(new (std::nothrow) char[repaired_size + 1]);
    if (!repaired) return nullptr;
    repair_modified_utf8(text, repaired.get());
    repaired[repaired_size] = '\0';
    return env->NewStringUTF(repaired.get());
}

jstring reckoner_xml_interface(JNIEnv* env, jstring request) {
    if (env == nullptr || request == nullptr) return nullptr;
    const ExchangeBuffer buffer = new_exchange_buffer();
    if (!buffer) return nullptr;
    std::int32_t length_word = load_request(env, request, buffer.get());
    XML2CALC(&length_word, buffer.get());
    const std::size_t length =
        length_word < 0 ? 0 : std::min(static_cast<std::size_t>(length_word), kExchangeBufferSize);
    buffer[length] = '\0';
    return new_response_string(env, buffer.get(), length);
}

}  // namespace
}  // namespace ostrakon

extern "C" JNIEXPORT jstring JNICALL OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject, jstring request) {
    return ostrakon::reckoner_xml_interface(env, request);
}
