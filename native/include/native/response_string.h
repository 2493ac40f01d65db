// The response as the Java string the entry returns.
#pragma once

#include <jni.h>

#include <cstddef>

namespace ostrakon {

// A new string of the response's length bytes, response[length] being a
// terminator; bytes the JVM would misread as modified UTF-8 become U+FFFD
// first. Null when an allocation fails.
jstring new_response_string(JNIEnv* env, const char* response, std::size_t length);

}  // namespace ostrakon
