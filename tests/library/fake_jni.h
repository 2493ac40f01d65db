// A minimal JNI environment of the test's own. Java strings are the test's
// objects holding modified UTF-8 bytes, and only the functions the library's
// entry uses are filled in; any other call would go through a null pointer.
// The environment checks that the entry asks for the whole of a string's
// characters and writes them, with a terminator, where the entry says.
#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class FakeJni {
public:
    FakeJni();
    FakeJni(const FakeJni&) = delete;
    FakeJni& operator=(const FakeJni&) = delete;

    JNIEnv* env() { return &environment_.jni; }

    // A string the host could pass, and the text of any string the
    // environment made.
    jstring new_string(std::string_view utf);
    static std::string_view text(jstring string);

    // What went wrong in the calls since the last time, empty when nothing
    // did; the record is then cleared.
    std::string call_faults();

private:
    // The JNIEnv comes first, so the environment pointer the library passes
    // back leads to its owner.
    struct Environment {
        JNIEnv jni;
        FakeJni* owner;
    };

    static FakeJni& owner(JNIEnv* env);
    static jsize characters(std::string_view utf);
    static jsize JNICALL get_string_length(JNIEnv* env, jstring string);
    static jsize JNICALL get_string_utf_length(JNIEnv* env, jstring string);
    static void JNICALL get_string_utf_region(JNIEnv* env, jstring string, jsize start, jsize length, char* buffer);
    static jstring JNICALL new_string_utf(JNIEnv* env, const char* utf);

    JNINativeInterface_ table_{};
    Environment environment_{};
    std::deque<std::string> strings_;
    std::vector<std::string> faults_;
};
