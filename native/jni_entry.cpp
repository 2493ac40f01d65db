// The JNI function of the host's native method reckonerXmlInterface.
#include <jni.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "native/native.h"
#include "request/xml2calc.h"
#include "runtime/linkage.h"

#ifndef OSTRAKON_JNI_FUNCTION
#error "OSTRAKON_JNI_FUNCTION names the exported JNI symbol; the build sets it"
#endif

namespace ostrakon {
namespace {

// The host's characters of a string in modified UTF-8, released at the latest
// when this goes out of scope.
class UtfChars {
public:
    UtfChars(JNIEnv* env, jstring string)
        : env_(env), string_(string), chars_(env->GetStringUTFChars(string, &is_copy_)) {}
    ~UtfChars() { release(); }
    UtfChars(const UtfChars&) = delete;
    UtfChars& operator=(const UtfChars&) = delete;

    const char* get() const { return chars_; }
    void release() {
        if (chars_ != nullptr) env_->ReleaseStringUTFChars(string_, chars_);
        chars_ = nullptr;
    }

private:
    JNIEnv* env_;
    jstring string_;
    jboolean is_copy_ = JNI_FALSE;
    const char* chars_;
};

// The exchange buffer with one spare byte behind it for the terminator.
using ExchangeBuffer = std::unique_ptr<char[]>;

ExchangeBuffer new_exchange_buffer() { return ExchangeBuffer(new (std::nothrow) char[kExchangeBufferSize + 1]()); }

// Copies the request into the buffer and returns the length word, or false
// when the host's characters cannot be had. A request the buffer cannot hold
// is not copied: its length word alone tells XML2CALC to reject it.
bool load_request(JNIEnv* env, jstring request, char* buffer, std::int32_t& length_word) {
    UtfChars chars(env, request);
    if (chars.get() == nullptr) return false;
    const std::size_t length = std::strlen(chars.get());
    if (length <= kExchangeBufferSize) {
        std::memcpy(buffer, chars.get(), length);
        length_word = static_cast<std::int32_t>(length);
    } else {
        length_word = static_cast<std::int32_t>(kExchangeBufferSize + 1);
    }
    return true;
}

jstring new_response_string(JNIEnv* env, const char* response, std::size_t length) {
    const std::string_view text(response, length);
    const std::size_t repaired_size = modified_utf8_repaired_size(text);
    if (repaired_size == length) return env->NewStringUTF(response);
    const std::unique_ptr<char[]> repaired(new (std::nothrow) char[repaired_size + 1]);
    if (!repaired) return nullptr;
    repair_modified_utf8(text, repaired.get());
    repaired[repaired_size] = '\0';
    return env->NewStringUTF(repaired.get());
}

jstring reckoner_xml_interface(JNIEnv* env, jstring request) {
    if (env == nullptr || request == nullptr) return nullptr;
    const ExchangeBuffer buffer = new_exchange_buffer();
    if (!buffer) return nullptr;
    std::int32_t length_word = 0;
    if (!load_request(env, request, buffer.get(), length_word)) return nullptr;
    XML2CALC(&length_word, buffer.get());
    const std::size_t length =
        length_word < 0 ? 0 : std::min(static_cast<std::size_t>(length_word), kExchangeBufferSize);
    buffer[length] = '\0';
    return new_response_string(env, buffer.get(), length);
}

}  // namespace
}  // namespace ostrakon

extern "C" JNIEXPORT jstring JNICALL OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject, jstring request) {
    return ostrakon::reckoner_xml_interface(env, request);
}
