/*
 * Stands in for a JVM by filling a JNI function table with static functions that work on strings
 * held in memory. Each string is kept as UTF-16 units together with its modified UTF-8, and its
 * address serves as the jstring. The functions get back to their FakeJni through the environment
 * pointer, and requests for characters outside a string are recorded there until call_faults()
 * collects them.
 */
#include "fake_jni.h"

#include <cstring>

#include "modified_utf8_reference.h"

FakeJni::FakeJni(jint version) : version_(version) {
    table_.GetVersion = get_version;
    table_.GetStringLength = get_string_length;
    table_.GetStringRegion = get_string_region;
    table_.GetStringUTFRegion = get_string_utf_region;
    table_.NewStringUTF = new_string_utf;
    environment_.jni.functions = &table_;
    environment_.owner = this;
}

jstring FakeJni::new_string(std::string_view utf8) { return new_string(ostrakon::testing::utf16(std::string(utf8))); }

jstring FakeJni::new_string(const std::u16string& units) {
    strings_.push_back({units, ostrakon::testing::modified_utf8(units)});
    // The address stays good while more strings are added, because push_back on a deque does not
    // move its elements; a vector could. It is valid as long as this FakeJni lives.
    return reinterpret_cast<jstring>(&strings_.back());
}

std::string_view FakeJni::text(jstring string) { return of(string).utf; }

std::string FakeJni::call_faults() {
    std::string all;
    for (const std::string& fault : faults_) all += (all.empty() ? "" : "; ") + fault;
    faults_.clear();
    return all;
}

FakeJni& FakeJni::owner(JNIEnv* env) { return *reinterpret_cast<Environment*>(env)->owner; }

const FakeJni::FakeString& FakeJni::of(jstring string) { return *reinterpret_cast<const FakeString*>(string); }

bool FakeJni::inside(jstring string, jsize start, jsize length, const char* call) {
    const std::size_t size = of(string).units.size();
    // The signs are tested first, as a negative number would turn into a huge size_t. For a string
    // of 5 units, start 3 with length 2 passes and length 3 is recorded as a fault.
    if (start >= 0 && length >= 0 && static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= size) {
        return true;
    }
    faults_.emplace_back(std::string(call) + " outside the string");
    return false;
}

jint JNICALL FakeJni::get_version(JNIEnv* env) { return owner(env).version_; }

jsize JNICALL FakeJni::get_string_length(JNIEnv*, jstring string) {
    return static_cast<jsize>(of(string).units.size());
}

void JNICALL FakeJni::get_string_region(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer) {
    if (!owner(env).inside(string, start, length, "GetStringRegion")) return;
    std::memcpy(buffer, of(string).units.data() + start, static_cast<std::size_t>(length) * sizeof(jchar));
}

void JNICALL FakeJni::get_string_utf_region(JNIEnv* env, jstring string, jsize start, jsize length, char* buffer) {
    // Counted before the range check, so refused calls count too.
    ++utf_region_calls_;
    if (!owner(env).inside(string, start, length, "GetStringUTFRegion")) return;
    const std::string utf = ostrakon::testing::modified_utf8(
        of(string).units.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    // The terminating zero is copied as well, so the buffer needs one byte more than the converted
    // text.
    std::memcpy(buffer, utf.c_str(), utf.size() + 1);
}

jstring JNICALL FakeJni::new_string_utf(JNIEnv* env, const char* utf) {
    if (utf == nullptr) return nullptr;
    FakeJni& jni = owner(env);
    // The bytes are kept just as they were given, so text() shows the caller's own output and not
    // a conversion back from the units.
    jni.strings_.push_back({ostrakon::testing::utf16(utf), utf});
    return reinterpret_cast<jstring>(&jni.strings_.back());
}
