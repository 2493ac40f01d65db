// A minimal JNI environment of the test's own. Java strings are the test's
// objects holding UTF-16 units, and only the functions the library's entry
// uses are filled in; any other call would go through a null pointer. The
// environment checks that the entry asks only for characters inside a
// string, and converts them to modified UTF-8 by the rule alone, one unit at
// a time, as a JVM's own conversion gives them.
#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class FakeJni {
public:
    // The environment of a JVM that reports this JNI version.
    explicit FakeJni(jint version = JNI_VERSION_10);
    FakeJni(const FakeJni&) = delete;
    FakeJni& operator=(const FakeJni&) = delete;

    JNIEnv* env() { return &environment_.jni; }

    // A string the host could pass, from its UTF-8 or its units; and the
    // modified UTF-8 of any string, as the environment made it or as the
    // entry gave it.
    jstring new_string(std::string_view utf8);
    jstring new_string(const std::u16string& units);
    static std::string_view text(jstring string);

    // What went wrong in the calls since the last time, empty when nothing
    // did; the record is then cleared.
    std::string call_faults();

    // The calls of GetStringUTFRegion in every environment so far.
    static int utf_region_calls() { return utf_region_calls_; }

private:
    struct FakeString {
        std::u16string units;
        std::string utf;
    };

    // The JNIEnv comes first, so the environment pointer the library passes
    // back leads to its owner.
    struct Environment {
        JNIEnv jni;
        FakeJni* owner;
    };

    static FakeJni& owner(JNIEnv* env);
    static const FakeString& of(jstring string);
    bool inside(jstring string, jsize start, jsize length, const char* call);
    static jint JNICALL get_version(JNIEnv* env);
    static jsize JNICALL get_string_length(JNIEnv* env, jstring string);
    static void JNICALL get_string_region(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer);
    static void JNICALL get_string_utf_region(JNIEnv* env, jstring string, jsize start, jsize length, char* buffer);
    static jstring JNICALL new_string_utf(JNIEnv* env, const char* utf);

    static inline int utf_region_calls_ = 0;
    jint version_;
    JNINativeInterface_ table_{};
    Environment environment_{};
    std::deque<FakeString> strings_;
    std::vector<std::string> faults_;
};
