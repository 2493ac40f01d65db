// The library's door for the Java host. The JNI function itself is exported
// under the name the JVM looks up for the host class's native method
// reckonerXmlInterface (the class is the build setting OSTRAKON_JNI_CLASS):
// it reads the request into the calling thread's exchange buffer, runs
// XML2CALC and returns the response as a new string, or null when the
// request is null or a JNI call or the buffer's allocation fails. It uses
// the JNI calling convention, __stdcall on 32-bit Windows, where it is
// exported both as "Java_..." and as "_Java_...@12", the two names a 32-bit
// JVM looks for.
#pragma once

#include <cstddef>
#include <string_view>

namespace ostrakon {

// Bytes that a JVM may be handed as modified UTF-8: each byte of the text
// that is not part of a valid sequence counts as U+FFFD, three bytes.
// A valid sequence is 0x01-0x7F, C0 80 (the character U+0000), a shortest
// two-byte form, or a shortest three-byte form (surrogate halves included):
// utf8_modified_length in runtime/utf8.h.
std::size_t modified_utf8_repaired_size(std::string_view text);

// Writes the text with each invalid byte replaced by U+FFFD into out, which
// holds modified_utf8_repaired_size(text) bytes, and adds no terminator.
void repair_modified_utf8(std::string_view text, char* out);

}  // namespace ostrakon
