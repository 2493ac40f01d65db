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

// The response takes the request's place in the same thread's buffer, so the request's bytes
// cannot be relied on after xml2calc_shared.
jstring reckoner_xml_interface(JNIEnv* env, jstring request) {
    const auto read = read_into_thread_buffer(env, request, process_reading(env));
    // An overlong request does not end here: it goes on with overlong_length_word() for XML2CALC
    // to reject.
    if (!read) return nullptr;
    std::int32_t length_word = read->length_word;
    xml2calc_shared(length_word, read->buffer);
    // The sign is tested before the cast, which would turn -1 into a huge size and so into a full
    // buffer's length.
    const std::size_t length =
        length_word < 0 ? 0 : std::min(static_cast<std::size_t>(length_word), kExchangeBufferSize);
    // At the largest length this zero lands on the spare byte.
    read->buffer[length] = '\0';
    return new_response_string(env, read->buffer, length);
}

}  // namespace
}  // namespace ostrakon

extern "C" JNIEXPORT jstring JNICALL OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject, jstring request) {
    return ostrakon::reckoner_xml_interface(env, request);
}
