// The native methods of the Java harness beside the library's entry: its
// floors and the entry's steps, each a round trip through the JVM's string
// calls.
//
//   originalFloor  the JNI work of the entry as first designed:
//                  GetStringUTFChars, a fresh zero-filled exchange buffer,
//                  the copy, the release and NewStringUTF of a fixed answer;
//   lean           the entry's own reading (the given way) into the
//                  thread's buffer and NewStringUTF of a fixed answer;
//   leanNewString  the same with the answer made by NewString from UTF-16;
//   leanXml2calc   the entry's reading and XML2CALC, the answer by
//                  NewStringUTF, without the entry's check for bytes to
//                  repair;
//   previousEntry  the entry before it kept a buffer per thread and read
//                  UTF-16: a fresh zero-filled buffer, GetStringUTFLength and
//                  GetStringUTFRegion, XML2CALC, the check and NewStringUTF;
//   xml2calcRun    XML2CALC alone on a pool of requests in native memory,
//                  each copied into the thread's buffer, many to a call;
//   unitsIn        the typed door's reading of a request's units from an
//                  array, by a critical region or by the copying calls;
//   stringIn       the native method's reading of a string, in UTF-16
//                  pieces, each converted while it is in the L1 cache;
//   bytesIn        the typed door's reading of a request's ASCII bytes from
//                  an array, either way;
//   recordPacked   a record's fields back as the call's value, no JNI call
//                  inside: two operands of 27 bits, the operation byte and
//                  two bits of outcome;
//   recordOut      the door's putting of a record into an array, either way;
//   respondAt      the door with its units and its record in a direct buffer,
//                  no JNI call inside.
//
// The library holds its own copy of XML2CALC and its state, and exports
// only these methods (ostrakon_bench_floor.map), so the JVM binds the host
// class's native method to the library from the jar alone.
#include <jni.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "native/array_access.h"
#include "native/exchange_buffer.h"
#include "native/request_reading.h"
#include "native/response_string.h"
#include "ostrakon/ostrakon.h"
#include "request/xml2calc.h"

namespace {

using ostrakon::kExchangeBufferSize;

constexpr char kResponse[] =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT>"
    "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";
constexpr char kRejected[] = "<RECKONER-INTERFACE>";

const char* fixed_answer(std::int32_t length_word) {
    return length_word == ostrakon::overlong_length_word() ? kRejected : kResponse;
}

jstring original_floor(JNIEnv* env, jstring request) {
    const char* chars = env->GetStringUTFChars(request, nullptr);
    if (chars == nullptr) return nullptr;
    const std::size_t bytes = std::strlen(chars);
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kExchangeBufferSize + 1]());
    if (!buffer) {
        env->ReleaseStringUTFChars(request, chars);
        return nullptr;
    }
    if (bytes <= kExchangeBufferSize) std::memcpy(buffer.get(), chars, bytes);
    env->ReleaseStringUTFChars(request, chars);
    return env->NewStringUTF(bytes <= kExchangeBufferSize ? kResponse : kRejected);
}

ostrakon::RequestReading process_reading(JNIEnv* env) {
    static const ostrakon::RequestReading reading = ostrakon::fastest_reading(env->GetVersion());
    return reading;
}

jstring lean(JNIEnv* env, jstring request, jint reading) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    const std::int32_t length =
        ostrakon::read_request(env, request, buffer, static_cast<ostrakon::RequestReading>(reading));
    return env->NewStringUTF(fixed_answer(length));
}

// The answer's bytes are ASCII; each becomes its UTF-16 unit, as the entry
// would have to do for every answer.
jstring lean_new_string(JNIEnv* env, jstring request) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    const char* answer = fixed_answer(ostrakon::read_request(env, request, buffer, process_reading(env)));
    const std::size_t size = std::strlen(answer);
    jchar units[sizeof kResponse];
    for (std::size_t i = 0; i < size; ++i) units[i] = static_cast<unsigned char>(answer[i]);
    return env->NewString(units, static_cast<jsize>(size));
}

jstring lean_xml2calc(JNIEnv* env, jstring request) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    if (buffer == nullptr) return nullptr;
    std::int32_t length = ostrakon::read_request(env, request, buffer, process_reading(env));
    XML2CALC(&length, buffer);
    buffer[std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(kExchangeBufferSize))] = '\0';
    return env->NewStringUTF(buffer);
}

jstring previous_entry(JNIEnv* env, jstring request) {
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kExchangeBufferSize + 1]());
    if (!buffer) return nullptr;
    const jsize units = env->GetStringLength(request);
    std::int32_t length = ostrakon::overlong_length_word();
    if (units >= 0 && static_cast<std::size_t>(units) <= kExchangeBufferSize) {
        const jsize bytes = env->GetStringUTFLength(request);
        if (bytes >= 0 && static_cast<std::size_t>(bytes) <= kExchangeBufferSize) {
            env->GetStringUTFRegion(request, 0, units, buffer.get());
            length = bytes;
        }
    }
    XML2CALC(&length, buffer.get());
    const auto size =
        static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(kExchangeBufferSize)));
    buffer[size] = '\0';
    return ostrakon::new_response_string(env, buffer.get(), size);
}

// A pool of requests in native memory, for XML2CALC alone: the requests'
// bytes one after another and where each begins, a power of two of them.
struct Pool {
    std::vector<char> bytes;
    std::vector<std::size_t> starts;
};

jlong new_pool(JNIEnv* env, jbyteArray bytes, jintArray starts) {
    auto pool = std::make_unique<Pool>();
    pool->bytes.resize(static_cast<std::size_t>(env->GetArrayLength(bytes)));
    env->GetByteArrayRegion(bytes, 0, env->GetArrayLength(bytes), reinterpret_cast<jbyte*>(pool->bytes.data()));
    std::vector<jint> at(static_cast<std::size_t>(env->GetArrayLength(starts)));
    env->GetIntArrayRegion(starts, 0, env->GetArrayLength(starts), at.data());
    pool->starts.assign(at.begin(), at.end());
    return reinterpret_cast<jlong>(pool.release());
}

// Each request copied into the thread's buffer and computed by XML2CALC,
// the pool's requests in turn from `next`; returns the responses' lengths.
jlong xml2calc_run(jlong handle, jint next, jint count) {
    const Pool& pool = *reinterpret_cast<const Pool*>(handle);
    char* const buffer = ostrakon::thread_exchange_buffer();
    const std::size_t mask = pool.starts.size() - 2;
    jlong lengths = 0;
    for (jint i = 0; i < count; ++i) {
        const std::size_t r = static_cast<std::size_t>(next + i) & mask;
        const std::size_t size = pool.starts[r + 1] - pool.starts[r];
        std::memcpy(buffer, pool.bytes.data() + pool.starts[r], size);
        std::int32_t length = static_cast<std::int32_t>(size);
        XML2CALC(&length, buffer);
        lengths += length;
    }
    return lengths;
}

// The door's two ways of moving arrays, each alone: the request's units
// converted into the thread's buffer, a record put into an array.
jint units_in(JNIEnv* env, jcharArray units, jint count, jboolean critical) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    if (critical) return ostrakon::read_units_critical(env, units, count, buffer).value_or(-1);
    return ostrakon::read_units_in_pieces(env, units, count, buffer).value_or(-1);
}

jint string_in(JNIEnv* env, jstring request) {
    return ostrakon::read_request(env, request, ostrakon::thread_exchange_buffer(),
                                  ostrakon::RequestReading::utf16_pieces);
}

// A request's ASCII bytes read as a door of bytes would: into the thread's
// buffer and judged there, or judged in place in a critical region and
// copied; the length, or -1 for bytes that are not plain ASCII.
jint bytes_in(JNIEnv* env, jbyteArray bytes, jint count, jboolean critical) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    const auto size = static_cast<std::size_t>(count);
    if (!critical) {
        env->GetByteArrayRegion(bytes, 0, count, reinterpret_cast<jbyte*>(buffer));
        return ostrakon::plain_ascii_without_question_marks(buffer, size) ? count : -1;
    }
    void* const held = env->GetPrimitiveArrayCritical(bytes, nullptr);
    if (held == nullptr) return -2;
    const bool plain = ostrakon::plain_ascii_without_question_marks(static_cast<const char*>(held), size);
    if (plain) std::memcpy(buffer, held, size);
    env->ReleasePrimitiveArrayCritical(bytes, held, JNI_ABORT);
    return plain ? count : -1;
}

// The record's fields as a door could give them back when both operands fit
// in 27 bits: a record is made, as for recordOut, and its fields packed.
jlong record_packed(jint seed) {
    ostrakon::ReckonerInterface record{};
    record[0] = static_cast<std::uint8_t>(seed);
    record[8] = '+';
    constexpr std::uint64_t kOperandBits = (1U << 27) - 1;
    std::int32_t operand_1 = 0, operand_2 = 0;
    std::memcpy(&operand_1, record.data(), sizeof operand_1);
    std::memcpy(&operand_2, record.data() + 4, sizeof operand_2);
    return static_cast<jlong>((static_cast<std::uint64_t>(operand_1) & kOperandBits) |
                              (static_cast<std::uint64_t>(operand_2) & kOperandBits) << 27 |
                              static_cast<std::uint64_t>(record[8]) << 54);
}

jint record_out(JNIEnv* env, jbyteArray out, jboolean critical) {
    ostrakon::ReckonerInterface record{};
    record[0] = 1;
    if (critical) return ostrakon::put_record_critical(env, out, record) ? 1 : 0;
    ostrakon::put_record_by_region(env, out, record);
    return 1;
}

// The typed door with no JNI call inside: the units read from, and the
// record put into, memory of the caller's that the JVM does not move (a
// direct buffer).
// The door's C entries, the record written over the units they were read from.
jint respond_at(jlong address, jint count) {
    char* const buffer = ostrakon::thread_exchange_buffer();
    if (buffer == nullptr) return 2;
    auto* const units = reinterpret_cast<std::uint16_t*>(address);
    std::int32_t fields[3];
    const std::int32_t read = ostrakon_read_utf16(units, count, buffer, kExchangeBufferSize, fields);
    if (read != 0) return read;
    return ostrakon_settle(fields[0], fields[1], fields[2], reinterpret_cast<std::uint8_t*>(units));
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_ostrakon_ExchangeFloor_address(JNIEnv* env, jclass, jobject buffer) {
    return reinterpret_cast<jlong>(env->GetDirectBufferAddress(buffer));
}

JNIEXPORT jint JNICALL Java_ostrakon_ExchangeFloor_respondAt(JNIEnv*, jclass, jlong address, jint count) {
    return respond_at(address, count);
}

JNIEXPORT jlong JNICALL Java_ostrakon_ExchangeFloor_newPool(JNIEnv* env, jclass, jbyteArray bytes, jintArray starts) {
    return new_pool(env, bytes, starts);
}

JNIEXPORT jlong JNICALL Java_ostrakon_ExchangeFloor_xml2calcRun(JNIEnv*, jclass, jlong pool, jint next, jint count) {
    return xml2calc_run(pool, next, count);
}

JNIEXPORT jint JNICALL Java_ostrakon_ExchangeFloor_unitsIn(JNIEnv* env, jclass, jcharArray units, jint count,
                                                           jboolean critical) {
    return units_in(env, units, count, critical);
}

JNIEXPORT jint JNICALL Java_ostrakon_ExchangeFloor_stringIn(JNIEnv* env, jclass, jstring request) {
    return string_in(env, request);
}

JNIEXPORT jint JNICALL Java_ostrakon_ExchangeFloor_bytesIn(JNIEnv* env, jclass, jbyteArray bytes, jint count,
                                                           jboolean critical) {
    return bytes_in(env, bytes, count, critical);
}

JNIEXPORT jlong JNICALL Java_ostrakon_ExchangeFloor_recordPacked(JNIEnv*, jclass, jint seed) {
    return record_packed(seed);
}

JNIEXPORT jint JNICALL Java_ostrakon_ExchangeFloor_recordOut(JNIEnv* env, jclass, jbyteArray out, jboolean critical) {
    return record_out(env, out, critical);
}

JNIEXPORT jstring JNICALL Java_ostrakon_ExchangeFloor_originalFloor(JNIEnv* env, jclass, jstring request) {
    return original_floor(env, request);
}

JNIEXPORT jstring JNICALL Java_ostrakon_ExchangeFloor_lean(JNIEnv* env, jclass, jstring request, jint reading) {
    return lean(env, request, reading);
}

JNIEXPORT jstring JNICALL Java_ostrakon_ExchangeFloor_leanNewString(JNIEnv* env, jclass, jstring request) {
    return lean_new_string(env, request);
}

JNIEXPORT jstring JNICALL Java_ostrakon_ExchangeFloor_leanXml2calc(JNIEnv* env, jclass, jstring request) {
    return lean_xml2calc(env, request);
}

JNIEXPORT jstring JNICALL Java_ostrakon_ExchangeFloor_previousEntry(JNIEnv* env, jclass, jstring request) {
    return previous_entry(env, request);
}

JNIEXPORT jint JNICALL Java_ostrakon_ExchangeFloor_chosenReading(JNIEnv* env, jclass) {
    return static_cast<jint>(process_reading(env));
}

}  // extern "C"
