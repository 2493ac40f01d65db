// The floor under the JNI entry, for the Java harness: the same buffer work
// and JVM string calls as ostrakon's entry, and nothing else. A fresh
// zero-filled exchange buffer, the request's lengths, its conversion into the
// buffer, a fixed response of the size the harness's request gets, and the
// new string. The region is given in characters, so the character count is
// asked for too, as the entry must.
#include <jni.h>

#include <cstring>
#include <memory>
#include <new>

#include "ostrakon/ostrakon.h"

namespace {

constexpr std::size_t kExchangeBufferSize = OSTRAKON_EXCHANGE_BUFFER_SIZE;

constexpr char kResponse[] =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT>"
    "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";
constexpr char kRejected[] = "<RECKONER-INTERFACE>";

jstring exchange(JNIEnv* env, jstring request) {
    if (request == nullptr) return nullptr;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kExchangeBufferSize + 1]());
    if (!buffer) return nullptr;
    const jsize characters = env->GetStringLength(request);
    const jsize bytes =
        characters <= static_cast<jsize>(kExchangeBufferSize) ? env->GetStringUTFLength(request) : characters;
    if (bytes > static_cast<jsize>(kExchangeBufferSize)) {
        std::memcpy(buffer.get(), kRejected, sizeof kRejected);
    } else {
        env->GetStringUTFRegion(request, 0, characters, buffer.get());
        std::memcpy(buffer.get(), kResponse, sizeof kResponse);
    }
    return env->NewStringUTF(buffer.get());
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL Java_ostrakon_ExchangeFloor_exchange(JNIEnv* env, jclass, jstring request) {
    return exchange(env, request);
}
