// The native side of the tests that compare the JNI entry's reading of a
// request with the JVM's own conversion, in a real JVM. The library's
// entry, XML2CALC and its state are linked into this library of their own,
// so that a test can reach the calling thread's exchange buffer; it is never
// loaded beside the library itself.
#include <jni.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "native/exchange_buffer.h"
#include "native/native.h"
#include "native/request_reading.h"
#include "request/xml2calc.h"

extern "C" jstring JNICALL OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject self, jstring request);

namespace {

using ostrakon::kExchangeBufferSize;

jbyteArray byte_array(JNIEnv* env, const char* bytes, std::size_t size) {
    const jbyteArray array = env->NewByteArray(static_cast<jsize>(size));
    if (array != nullptr)
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(size), reinterpret_cast<const jbyte*>(bytes));
    return array;
}

jbyteArray jvm_bytes(JNIEnv* env, jstring text) {
    const jsize units = env->GetStringLength(text);
    const jsize size = env->GetStringUTFLength(text);
    std::vector<char> bytes(static_cast<std::size_t>(size) + 1);
    env->GetStringUTFRegion(text, 0, units, bytes.data());
    return byte_array(env, bytes.data(), static_cast<std::size_t>(size));
}

// The bytes one of the readings puts into a buffer, or null when it finds
// the request too long for it.
jbyteArray read_request(JNIEnv* env, jstring text, jint reading) {
    const auto buffer = std::make_unique<char[]>(kExchangeBufferSize + 1);
    const std::int32_t length =
        ostrakon::read_request(env, text, buffer.get(), static_cast<ostrakon::RequestReading>(reading));
    if (length < 0 || static_cast<std::size_t>(length) > kExchangeBufferSize) return nullptr;
    return byte_array(env, buffer.get(), static_cast<std::size_t>(length));
}

// The entry's answer with the calling thread's buffer filled first.
jstring reckon_over(JNIEnv* env, jclass self, jstring request, jbyteArray markup) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    const jsize size = std::min(env->GetArrayLength(markup), static_cast<jsize>(kExchangeBufferSize + 1));
    env->GetByteArrayRegion(markup, 0, size, reinterpret_cast<jbyte*>(buffer));
    return OSTRAKON_JNI_FUNCTION(env, self, request);
}

// XML2CALC's answer over a fresh zero-filled buffer, as the entry would hand
// it to the JVM; a request of more bytes than the buffer holds is given the
// length word past its end, as the entry gives it.
jstring fresh_answer(JNIEnv* env, jbyteArray request) {
    std::vector<char> buffer(kExchangeBufferSize + 1, '\0');
    const jsize size = env->GetArrayLength(request);
    const jsize copied = std::min(size, static_cast<jsize>(kExchangeBufferSize));
    env->GetByteArrayRegion(request, 0, copied, reinterpret_cast<jbyte*>(buffer.data()));
    std::int32_t length = std::min(size, static_cast<jsize>(kExchangeBufferSize + 1));
    XML2CALC(&length, buffer.data());
    const std::string_view answer(buffer.data(), static_cast<std::size_t>(length));
    std::vector<char> readable(ostrakon::modified_utf8_repaired_size(answer) + 1, '\0');
    ostrakon::repair_modified_utf8(answer, readable.data());
    return env->NewStringUTF(readable.data());
}

}  // namespace

extern "C" {

JNIEXPORT jbyteArray JNICALL Java_ostrakon_RequestProbe_jvmBytes(JNIEnv* env, jclass, jstring text) {
    return jvm_bytes(env, text);
}

JNIEXPORT jbyteArray JNICALL Java_ostrakon_RequestProbe_readRequest(JNIEnv* env, jclass, jstring text, jint reading) {
    return read_request(env, text, reading);
}

JNIEXPORT jint JNICALL Java_ostrakon_RequestProbe_fastestReading(JNIEnv* env, jclass) {
    return static_cast<jint>(ostrakon::fastest_reading(env->GetVersion()));
}

JNIEXPORT jstring JNICALL Java_ostrakon_RequestProbe_reckonOver(JNIEnv* env, jclass self, jstring request,
                                                                jbyteArray markup) {
    return reckon_over(env, self, request, markup);
}

JNIEXPORT jstring JNICALL Java_ostrakon_RequestProbe_freshAnswer(JNIEnv* env, jclass, jbyteArray request) {
    return fresh_answer(env, request);
}

}  // extern "C"
