#include "native/request_reading.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "native/exchange_buffer.h"
#include "native/utf16_to_modified_utf8.h"
#include "request/xml2calc.h"
#include "runtime/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrakon {
namespace {

// The units read with one GetStringRegion call: a small array on the stack,
// large enough that the calls' own cost is small beside the copying.
constexpr std::size_t kPieceUnits = 2048;

// Every unit takes one to three bytes.
constexpr std::size_t kMaxBytesPerUnit = 3;

// A unit that a request hardly ever ends a piece with (a noncharacter).
constexpr jchar kUnlikelyUnit = 0xFFFF;

// `copy(start, count, piece)` copies units [start, start + count) of the
// request and says whether the JVM copied them; none is read after a copy
// it refused.
template <class CopyUnits>
std::optional<std::int32_t> read_in_pieces(jsize units, char* buffer, CopyUnits copy) {
    jchar piece[kPieceUnits];
    std::size_t written = 0;
    for (jsize start = 0; start < units;) {
        const std::size_t left = static_cast<std::size_t>(units - start);
        // Each unit left takes at least the one byte that is no longer there.
        if (left > kExchangeBufferSize - written) return overlong_length_word();
        const jsize count = static_cast<jsize>(std::min(left, kPieceUnits));
        if (!copy(start, count, piece)) return std::nullopt;
        const Utf16Conversion converted = utf16_to_modified_utf8(piece, static_cast<std::size_t>(count),
                                                                 buffer + written, kExchangeBufferSize - written);
        if (!converted.fits) return overlong_length_word();
        written += converted.written;
        start += count;
    }
    return static_cast<std::int32_t>(written);
}

// The JVM writes the bytes and a terminator, and modified UTF-8 holds no
// zero byte, so the terminator gives the length.
std::int32_t read_jvm_conversion(JNIEnv* env, jstring request, jsize units, char* buffer) {
    env->GetStringUTFRegion(request, 0, units, buffer);
    return static_cast<std::int32_t>(std::strlen(buffer));
}

}  // namespace

// JDK 17 (JNI 10) copies a string's units out about fifteen times faster
// than it converts them, so its units and a conversion of the library's own
// do best; JDK 25 (JNI 24) takes as long for either, and there one pass of
// its own conversion beats the copy and a second pass. JVMs between them are
// taken for the later kind.
RequestReading fastest_reading(jint jni_version) {
    return jni_version > JNI_VERSION_10 ? RequestReading::jvm_conversion : RequestReading::utf16_pieces;
}

RequestReading process_reading(JNIEnv* env) {
    static const RequestReading reading = fastest_reading(env->GetVersion());
    return reading;
}

std::int32_t overlong_length_word() { return static_cast<std::int32_t>(kExchangeBufferSize + 1); }

std::int32_t read_request(JNIEnv* env, jstring request, char* buffer, RequestReading reading) {
    const jsize units = env->GetStringLength(request);
    // At least a byte a unit: the count alone tells most overlong requests.
    if (units < 0 || static_cast<std::size_t>(units) > kExchangeBufferSize) return overlong_length_word();
    if (reading == RequestReading::jvm_conversion &&
        static_cast<std::size_t>(units) <= kExchangeBufferSize / kMaxBytesPerUnit) {
        return read_jvm_conversion(env, request, units, buffer);
    }
    // Every piece lies inside the string's length, so the JVM has no index
    // to refuse and raises no exception to check for.
    const auto length = read_in_pieces(units, buffer, [env, request](jsize start, jsize count, jchar* piece) {
        env->GetStringRegion(request, start, count, piece);
        return true;
    });
    return length.value_or(overlong_length_word());
}

std::optional<ThreadRequest> read_into_thread_buffer(JNIEnv* env, jstring request, RequestReading reading) {
    if (env == nullptr || request == nullptr) return std::nullopt;
    char* const buffer = thread_exchange_buffer();
    if (buffer == nullptr) return std::nullopt;
    return ThreadRequest{buffer, read_request(env, request, buffer, reading)};
}

namespace {

// The JVM checks each piece against the array's or the string's length
// itself: it copies nothing of a piece that passes the end and raises an
// IndexOutOfBoundsException. Asking it for the length, or whether it
// raised, would cost a call into it as dear as the copy's, so the piece's
// last unit is marked first and only a mark still there is asked about.
// `get(start, n, piece)` is the JVM's copying call.
template <class GetRegion>
std::optional<std::int32_t> read_checked_pieces(JNIEnv* env, jsize count, char* buffer, GetRegion get) {
    if (count < 0 || static_cast<std::size_t>(count) > kExchangeBufferSize) return overlong_length_word();
    return read_in_pieces(count, buffer, [env, get](jsize start, jsize n, jchar* piece) {
        piece[n - 1] = kUnlikelyUnit;
        get(start, n, piece);
        return piece[n - 1] != kUnlikelyUnit || !env->ExceptionCheck();
    });
}

}  // namespace

std::optional<std::int32_t> read_units_in_pieces(JNIEnv* env, jcharArray units, jsize count, char* buffer) {
    return read_checked_pieces(env, count, buffer, [env, units](jsize start, jsize n, jchar* piece) {
        env->GetCharArrayRegion(units, start, n, piece);
    });
}

std::optional<std::int32_t> read_string_in_pieces(JNIEnv* env, jstring request, jsize count, char* buffer) {
    return read_checked_pieces(env, count, buffer, [env, request](jsize start, jsize n, jchar* piece) {
        env->GetStringRegion(request, start, n, piece);
    });
}

// A request of more units than the buffer holds bytes needs no room: it is
// rejected unread.
bool room_for_units(std::size_t count, std::int32_t room) {
    if (count > kExchangeBufferSize) return true;
    return room >= 0 && static_cast<std::size_t>(room) >= std::min(kMaxBytesPerUnit * count, kExchangeBufferSize);
}

// Thirty-two bytes at a time where SSE2 is, eight elsewhere, then one by one.
bool plain_ascii_without_question_marks(const char* bytes, std::size_t length) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i question = _mm_set1_epi8('?');
    for (; i + 32 <= length; i += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16));
        const __m128i marked = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(a, b), zero),
                                            _mm_or_si128(_mm_cmpeq_epi8(a, question), _mm_cmpeq_epi8(b, question)));
        if (_mm_movemask_epi8(_mm_or_si128(marked, _mm_or_si128(a, b))) != 0) return false;
    }
#endif
    using namespace byte_words;
    for (; i + 8 <= length; i += 8) {
        const auto w = load<std::uint64_t>(bytes + i);
        if (!all_nonzero_ascii(w) || !all(bytes_other_than(w, '?'))) return false;
    }
    for (; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0 || byte >= 0x80 || byte == '?') return false;
    }
    return true;
}

std::int32_t convert_units(const jchar* units, std::size_t count, char* out, std::size_t room) {
    if (count > kExchangeBufferSize) return overlong_length_word();
    const Utf16Conversion converted = utf16_to_modified_utf8(units, count, out, std::min(room, kExchangeBufferSize));
    return converted.fits ? static_cast<std::int32_t>(converted.written) : overlong_length_word();
}

}  // namespace ostrakon
