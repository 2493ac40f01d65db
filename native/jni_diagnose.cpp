// The JNI function of the host's native method diagnose: the parser's verdict
// on a request that the library rejected, read from the string as the JNI
// entry reads it.
#include <jni.h>

#include <cstdint>

#include "native/request_reading.h"
#include "request/diagnosis.h"
#include "request/xml2calc.h"

#ifndef OSTRAKON_JNI_DIAGNOSE_FUNCTION
#error "OSTRAKON_JNI_DIAGNOSE_FUNCTION names the exported JNI symbol; the build sets it"
#endif

namespace ostrakon {
namespace {

// The request read into the calling thread's exchange buffer by the entry's
// own reading, so that the parser judges exactly the bytes XML2CALC was
// given; a request the buffer cannot hold is judged by that alone.
jlong diagnose(JNIEnv* env, jstring request) {
    const auto read = read_into_thread_buffer(env, request, RequestReading::utf16_pieces);
    if (!read) return kDiagnosisNotRead;
    if (read->length_word == overlong_length_word()) return kDiagnosisTooLong;
    return diagnose_request(read->buffer, read->length_word);
}

}  // namespace
}  // namespace ostrakon

extern "C" JNIEXPORT jlong JNICALL OSTRAKON_JNI_DIAGNOSE_FUNCTION(JNIEnv* env, jclass, jstring request) {
    return ostrakon::diagnose(env, request);
}
