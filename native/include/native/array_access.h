// How the JNI door moves a Java array's contents across: inside a critical
// region (GetPrimitiveArrayCritical), in which the JVM may hold off its
// collector and the code must not wait for anything, or through the
// copying calls (Get/Set<Type>ArrayRegion). The door takes whichever is the
// faster for the size at hand; both are here so that the harness times
// them side by side. A failed critical region answers nothing: the JVM has
// then raised OutOfMemoryError.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>

#include "calc/reckoner.h"

namespace ostrakon {

// The first count units of the array (count is at most its length) as
// modified UTF-8 at the start of buffer, which holds the exchange buffer's
// bytes; returns the length word, as read_request does for a string.
// The copying way is read_units_in_pieces (request_reading.h).
std::optional<std::int32_t> read_units_critical(JNIEnv* env, jcharArray units, jsize count, char* buffer);

// The record into the first bytes of the array, which holds at least as many.
bool put_record_critical(JNIEnv* env, jbyteArray out, ConstRecordView record);
void put_record_by_region(JNIEnv* env, jbyteArray out, ConstRecordView record);

}  // namespace ostrakon
