#include "fake_jni.h"

#include <cstring>

FakeJni::FakeJni() {
    table_.GetStringLength = get_string_length;
    table_.GetStringUTFLength = get_string_utf_length;
    table_.GetStringUTFRegion = get_string_utf_region;
    table_.NewStringUTF = new_string_utf;
    environment_.jni.functions = &table_;
    environment_.owner = this;
}

jstring FakeJni::new_string(std::string_view utf) {
    strings_.emplace_back(utf);
    return reinterpret_cast<jstring>(&strings_.back());
}

std::string_view FakeJni::text(jstring string) { return *reinterpret_cast<const std::string*>(string); }

std::string FakeJni::call_faults() {
    std::string all;
    for (const std::string& fault : faults_) all += (all.empty() ? "" : "; ") + fault;
    faults_.clear();
    return all;
}

FakeJni& FakeJni::owner(JNIEnv* env) { return *reinterpret_cast<Environment*>(env)->owner; }

// The UTF-16 length: one code unit for each byte that starts a character.
jsize FakeJni::characters(std::string_view utf) {
    jsize count = 0;
    for (const char c : utf) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

jsize JNICALL FakeJni::get_string_length(JNIEnv*, jstring string) { return characters(text(string)); }

jsize JNICALL FakeJni::get_string_utf_length(JNIEnv*, jstring string) {
    return static_cast<jsize>(text(string).size());
}

void JNICALL FakeJni::get_string_utf_region(JNIEnv* env, jstring string, jsize start, jsize length, char* buffer) {
    const std::string_view utf = text(string);
    if (start != 0 || length != characters(utf)) {
        owner(env).faults_.emplace_back("asked for a part of the string");
        return;
    }
    std::memcpy(buffer, utf.data(), utf.size());
    buffer[utf.size()] = '\0';
}

jstring JNICALL FakeJni::new_string_utf(JNIEnv* env, const char* utf) {
    if (utf == nullptr) return nullptr;
    return owner(env).new_string(utf);
}
