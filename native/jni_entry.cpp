// The JNI function of the host's native method reckonerXmlInterface.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "native/exchange_buffer.h"
#include "native/native.h"
#include "native/request_reading.h"
#include "request/xml2calc.h"
#include "runtime/byte_words.h"
#include "runtime/linkage.h"

#ifndef OSTRAKON_JNI_FUNCTION
#error "OSTRAKON_JNI_FUNCTION names the exported JNI symbol; the build sets it"
#endif

namespace ostrakon {
namespace {

// The reading for this process's JVM, chosen at the first request from the
// JNI version it reports.
RequestReading process_reading(JNIEnv* env) {
    static const RequestReading reading = fastest_reading(env->GetVersion());
    return reading;
}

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
    char* const buffer = thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    std::int32_t length_word = read_request(env, request, buffer, process_reading(env));
    XML2CALC(&length_word, buffer);
    const std::size_t length =
        length_word < 0 ? 0 : std::min(static_cast<std::size_t>(length_word), kExchangeBufferSize);
    buffer[length] = '\0';
    return new_response_string(env, buffer, length);
}

}  // namespace
}  // namespace ostrakon

extern "C" JNIEXPORT jstring JNICALL OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject, jstring request) {
    return ostrakon::reckoner_xml_interface(env, request);
}
