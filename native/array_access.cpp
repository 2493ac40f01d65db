/*
 * Carries a request's units out of a JVM array and a finished record into one, through a critical
 * region or a region copy.
 */
#include "native/array_access.h"

#include <algorithm>

#include "native/request_reading.h"
#include "request/xml2calc.h"

namespace ostrakon {

// The region holds the conversion alone: the request is parsed and settled
// after it is let go.
std::optional<std::int32_t> read_units_critical(JNIEnv* env, jcharArray units, jsize count, char* buffer) {
    void* const held = env->GetPrimitiveArrayCritical(units, nullptr);
    if (held == nullptr) return std::nullopt;
    const std::int32_t length =
        convert_units(static_cast<const jchar*>(held), static_cast<std::size_t>(count), buffer, kExchangeBufferSize);
    // JNI_ABORT drops any copy the JVM made, since the units were only read.
    env->ReleasePrimitiveArrayCritical(units, held, JNI_ABORT);
    return length;
}

// The array must hold the whole record, as its length is not checked here; false means nothing was
// written.
bool put_record_critical(JNIEnv* env, jbyteArray out, ConstRecordView record) {
    void* const held = env->GetPrimitiveArrayCritical(out, nullptr);
    if (held == nullptr) return false;
    std::copy(record.begin(), record.end(), static_cast<std::uint8_t*>(held));
    // Mode 0 copies the bytes back if held is a copy.
    env->ReleasePrimitiveArrayCritical(out, held, 0);
    return true;
}

void put_record_by_region(JNIEnv* env, jbyteArray out, ConstRecordView record) {
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(record.size()), reinterpret_cast<const jbyte*>(record.data()));
}

}  // namespace ostrakon
