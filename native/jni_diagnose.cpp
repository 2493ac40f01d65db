// The JNI function of the host's native method diagnose: the parser's verdict
// on a request that the library rejected, read from the string as the JNI
// entry reads it.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <new>

#include "request/diagnosis.h"
#include "request/xml2calc.h"

#ifndef OSTRAKON_JNI_DIAGNOSE_FUNCTION
#error "OSTRAKON_JNI_DIAGNOSE_FUNCTION names the exported JNI symbol; the build sets it"
#endif

namespace ostrakon {
namespace {

// The request's modified UTF-8 bytes, as many as the exchange buffer takes,
// with the spare byte behind them for the terminator the JVM writes. A
// request longer than that is judged by its length alone: every character
// takes at least one byte, so more characters than bytes tell it.
jlong diagnose(JNIEnv* env, jstring request) {
    if (env == nullptr || request == nullptr) return kDiagnosisNotRead;
    const jsize characters = env->GetStringLength(request);
    if (characters < 0 || static_cast<std::size_t>(characters) > kExchangeBufferSize) return kDiagnosisTooLong;
    const jsize bytes = env->GetStringUTFLength(request);
    if (bytes < 0 || static_cast<std::size_t>(bytes) > kExchangeBufferSize) return kDiagnosisTooLong;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<std::size_t>(bytes) + 1]);
    if (!buffer) return kDiagnosisNotRead;
    env->GetStringUTFRegion(request, 0, characters, buffer.get());
    return diagnose_request(buffer.get(), bytes);
}

}  // namespace
}  // namespace ostrakon

extern "C" JNIEXPORT jlong JNICALL OSTRAKON_JNI_DIAGNOSE_FUNCTION(JNIEnv* env, jclass, jstring request) {
    return ostrakon::diagnose(env, request);
}
