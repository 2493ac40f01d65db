// The JNI functions of the host's typed door, its static native methods
// respondString, respondUnits, computeFields and responseDocument: a
// request in as a string, as UTF-16 units in an array of the calling
// thread's or as the three fields, an accepted request's record out into an
// array of the caller's, and the response document of a record when it is
// asked for.
#include <jni.h>

#include <cstdint>

#include "door.h"
#include "native/array_access.h"
#include "native/exchange_buffer.h"
#include "native/request_reading.h"
#include "native/response_string.h"

#if !defined(OSTRAKON_JNI_RESPOND_STRING) || !defined(OSTRAKON_JNI_RESPOND_UNITS) || \
    !defined(OSTRAKON_JNI_COMPUTE_FIELDS) || !defined(OSTRAKON_JNI_RESPONSE_DOCUMENT)
#error "OSTRAKON_JNI_RESPOND_UNITS and the others name the door's JNI symbols; the build sets them"
#endif

namespace ostrakon {
namespace {

using door::Outcome;

// From this many units on, a critical region reads the units faster than
// the copying calls (docs/performance.md, the door's rows).
constexpr jsize kCriticalFromUnits = 1024;

// The record goes out by the copying call: at 145 bytes one call beats the
// two of a critical region. The call checks the array's length itself and
// raises ArrayIndexOutOfBoundsException for one too short.
void put_record(JNIEnv* env, jbyteArray out, ConstRecordView record) { put_record_by_region(env, out, record); }

// What respondString answers on a JVM whose string calls are dear: the
// host sends the units in its array instead.
constexpr jint kSendTheUnits = 3;

// Parsed and settled once the request's bytes are in the buffer.
Outcome settle_read(JNIEnv* env, const char* buffer, std::int32_t length_word, jbyteArray out) {
    ReckonerInterface record;
    const Outcome outcome = door::settle(door::read_fields(buffer, length_word), record);
    if (outcome == Outcome::accepted) put_record(env, out, record);
    return outcome;
}

// Where the JVM copies a string's units out cheaply, the door copies them
// itself, a piece at a time into an array on the stack, each converted while
// it is in the L1 cache; that beats the host's copy into its array (the
// units of a string the JVM holds as bytes are made there) and one pass over
// them all. A count beyond the buffer's size is a request too long to read.
jint respond_string(JNIEnv* env, jstring request, jint count, jbyteArray out) {
    if (env == nullptr || request == nullptr || out == nullptr || count < 0) {
        return static_cast<jint>(Outcome::refused);
    }
    if (process_reading(env) != RequestReading::utf16_pieces) return kSendTheUnits;
    char* const buffer = thread_exchange_buffer();
    if (buffer == nullptr) return static_cast<jint>(Outcome::refused);
    const std::optional<std::int32_t> length_word = read_string_in_pieces(env, request, count, buffer);
    if (!length_word) return static_cast<jint>(Outcome::refused);
    return static_cast<jint>(settle_read(env, buffer, *length_word, out));
}

// A region holds the array whole, so its length is checked first; the
// copying calls check it themselves.
std::optional<std::int32_t> read_units(JNIEnv* env, jcharArray units, jsize count, char* buffer) {
    if (count < kCriticalFromUnits) return read_units_in_pieces(env, units, count, buffer);
    if (count > env->GetArrayLength(units)) return std::nullopt;
    return read_units_critical(env, units, count, buffer);
}

// A count beyond the buffer's size is a request too long to read, whatever
// the array holds; one beyond the array's length is refused, the JVM's
// exception raised for it below 1,024 units.
Outcome respond_units(JNIEnv* env, jcharArray units, jint count, jbyteArray out) {
    if (env == nullptr || units == nullptr || out == nullptr || count < 0) return Outcome::refused;
    char* const buffer = thread_exchange_buffer();
    if (buffer == nullptr) return Outcome::refused;
    std::optional<std::int32_t> length_word = overlong_length_word();
    if (static_cast<std::size_t>(count) <= kExchangeBufferSize) length_word = read_units(env, units, count, buffer);
    if (!length_word) return Outcome::refused;
    return settle_read(env, buffer, *length_word, out);
}

Outcome compute_fields(JNIEnv* env, jint operand_1, jint operand_2, jchar operation, jbyteArray out) {
    if (env == nullptr || out == nullptr) return Outcome::refused;
    ReckonerInterface record;
    const Outcome outcome =
        door::settle(door::computed_fields(operand_1, operand_2, static_cast<char>(operation)), record);
    put_record(env, out, record);
    return outcome;
}

jstring response_document(JNIEnv* env, jbyteArray in) {
    if (env == nullptr || in == nullptr || env->GetArrayLength(in) != static_cast<jsize>(kRecordSize)) return nullptr;
    char* const buffer = thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    ReckonerInterface record;
    env->GetByteArrayRegion(in, 0, static_cast<jsize>(kRecordSize), reinterpret_cast<jbyte*>(record.data()));
    const std::size_t length = door::write_response(record, buffer);
    buffer[length] = '\0';
    return new_response_string(env, buffer, length);
}

}  // namespace
}  // namespace ostrakon

extern "C" {

JNIEXPORT jint JNICALL OSTRAKON_JNI_RESPOND_STRING(JNIEnv* env, jclass, jstring request, jint count, jbyteArray out) {
    return ostrakon::respond_string(env, request, count, out);
}

JNIEXPORT jint JNICALL OSTRAKON_JNI_RESPOND_UNITS(JNIEnv* env, jclass, jcharArray units, jint count, jbyteArray out) {
    return static_cast<jint>(ostrakon::respond_units(env, units, count, out));
}

JNIEXPORT jint JNICALL OSTRAKON_JNI_COMPUTE_FIELDS(JNIEnv* env, jclass, jint operand_1, jint operand_2,
                                                   jchar operation, jbyteArray out) {
    return static_cast<jint>(ostrakon::compute_fields(env, operand_1, operand_2, operation, out));
}

JNIEXPORT jstring JNICALL OSTRAKON_JNI_RESPONSE_DOCUMENT(JNIEnv* env, jclass, jbyteArray record) {
    return ostrakon::response_document(env, record);
}

}  // extern "C"
