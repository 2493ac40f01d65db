// A minimal JNI environment of the test's own. Java strings are the test's
// objects holding modified UTF-8 bytes, and only the three functions the
// library's entry uses are filled in; any other call would go through a null
// pointer. The environment lends out copies of a string's characters and, on
// their release, overwrites them, so a library that read the host's
// characters after releasing them would answer with the wrong text.
#pragma once

#include <jni.h>

#include <deque>
#include <memory>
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

    // What went wrong with the characters lent out since the last call,
    // empty when each was asked for with an is-copy location and released
    // once, by the string it was obtained for; the record is then cleared.
    std::string lending_faults();

private:
    // The JNIEnv comes first, so the environment pointer the library passes
    // back leads to its owner.
    struct Environment {
        JNIEnv jni;
        FakeJni* owner;
    };
    struct Loan {
        jstring string;
        std::unique_ptr<char[]> chars;
        std::size_t size;
        bool released;
    };

    static FakeJni& owner(JNIEnv* env);
    static const char* JNICALL get_string_utf_chars(JNIEnv* env, jstring string, jboolean* is_copy);
    static void JNICALL release_string_utf_chars(JNIEnv* env, jstring string, const char* chars);
    static jstring JNICALL new_string_utf(JNIEnv* env, const char* utf);

    JNINativeInterface_ table_{};
    Environment environment_{};
    std::deque<std::string> strings_;
    std::vector<Loan> loans_;
    std::vector<std::string> faults_;
};
