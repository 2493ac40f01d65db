// The JNI function of the host's native method reckonerXmlInterface.
#include <jni.h>

#include <algorithm>
#include <cstdint>

#include "entries.h"
#include "native/exchange_buffer.h"
#include "native/request_reading.h"
#include "native/response_string.h"
#include "request/xml2calc.h"

#ifndef OSTRAKON_JNI_FUNCTION
#error "OSTRAKON_JNI_FUNCTION names the exported JNI symbol; the build sets it"
#endif

namespace ostrakon {
namespace {

jstring reckoner_xml_interface(JNIEnv* env, jstring request) {
    if (env == nullptr || request == nullptr) return nullptr;
    char* const buffer = thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    std::int32_t length_word = read_request(env, request, buffer, process_reading(env));
    xml2calc_shared(length_word, buffer);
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
