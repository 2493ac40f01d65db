// How the JNI entry reads a request into the exchange buffer: as modified
// UTF-8, the bytes a JVM's own conversion gives, without measuring the whole
// string first. Two ways, for JVMs whose string calls cost differently.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>

namespace ostrakon {

enum class RequestReading {
    // The UTF-16 code units in pieces (GetStringRegion), each converted
    // straight into the buffer by the library's own conversion.
    utf16_pieces,
    // The JVM's own conversion straight into the buffer (GetStringUTFRegion)
    // when the request cannot take more bytes than the buffer holds, so that
    // no pass measures it first; a longer one in UTF-16 pieces.
    jvm_conversion,
};

// The reading that is the faster on a JVM that reports this JNI version
// (GetVersion).
RequestReading fastest_reading(jint jni_version);

// The reading for this process's JVM, chosen at the first request from the
// JNI version it reports.
RequestReading process_reading(JNIEnv* env);

// The length word that tells XML2CALC to reject a request the buffer cannot
// hold.
std::int32_t overlong_length_word();

// Puts the request's modified UTF-8 at the start of buffer, which holds the
// exchange buffer's bytes and a spare one, and returns its length word: its
// byte count, or overlong_length_word() when it has more bytes than the
// exchange buffer. An overlong request is converted only until that is
// known: its units are never counted past the buffer's size. The bytes
// behind the request are left as they were, but for the spare byte and
// whatever an overlong request's conversion reached.
std::int32_t read_request(JNIEnv* env, jstring request, char* buffer, RequestReading reading);

// A request read by read_request into the calling thread's exchange buffer.
struct ThreadRequest {
    char* buffer;
    std::int32_t length_word;
};

// The request read into the calling thread's exchange buffer; nothing when
// the JVM gave no request or the thread's buffer cannot be had.
std::optional<ThreadRequest> read_into_thread_buffer(JNIEnv* env, jstring request, RequestReading reading);

// The first count units of a Java char array, read as read_request reads a
// string's: copied out in pieces (GetCharArrayRegion), each converted
// straight into the buffer. For a count beyond the array's length, nothing
// (the JVM has raised ArrayIndexOutOfBoundsException).
std::optional<std::int32_t> read_units_in_pieces(JNIEnv* env, jcharArray units, jsize count, char* buffer);

// The same for the first count units of a string (GetStringRegion), count
// being at most its length, without asking the JVM for the length.
std::optional<std::int32_t> read_string_in_pieces(JNIEnv* env, jstring request, jsize count, char* buffer);

// Count units in memory, converted at once into out, which holds room bytes,
// for a caller that holds them (a critical region of a Java array, or a
// foreign function's argument); returns the length word as read_request
// does. A room that room_for_units() accepts tells every request that the
// exchange buffer would hold from one it would not.
bool room_for_units(std::size_t count, std::int32_t room);

// Whether bytes a host wrote as ASCII are the request's modified UTF-8 as
// they stand: each from 0x01 to 0x7F and none a '?', which is what a Java
// encoder writes for a character it cannot encode, so that a '?' of the
// request's own cannot be told from one.
bool plain_ascii_without_question_marks(const char* bytes, std::size_t length);
std::int32_t convert_units(const jchar* units, std::size_t count, char* out, std::size_t room);

}  // namespace ostrakon
