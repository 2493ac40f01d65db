/*
 * Imitates three JNI string functions over plain std::string objects and records each character
 * buffer it lends out. Native code calls through the environment's table into the static functions
 * here, which find their FakeJni through owner. Misuse is noted in faults_, which lending_faults
 * reports and clears.
 */
#include "tests/win32/fake_jni.h"

#include <algorithm>
#include <cstring>

FakeJni::FakeJni() {
    table_.GetStringUTFChars = get_string_utf_chars;
    table_.ReleaseStringUTFChars = release_string_utf_chars;
    table_.NewStringUTF = new_string_utf;
    environment_.jni.functions = &table_;
    environment_.owner = this;
}

jstring FakeJni::new_string(std::string_view utf) {
    strings_.emplace_back(utf);
    // The handle is the address of the stored string, so it is good only while strings_ keeps that
    // element in place.
    return reinterpret_cast<jstring>(&strings_.back());
}

std::string_view FakeJni::text(jstring string) { return *reinterpret_cast<const std::string*>(string); }

// Call it once the code under test has finished: a loan still open counts as a fault, and clearing
// the loans frees their characters.
std::string FakeJni::lending_faults() {
    for (const Loan& loan : loans_) {
        if (!loan.released) faults_.emplace_back("characters never released");
    }
    std::string all;
    for (const std::string& fault : faults_) all += (all.empty() ? "" : "; ") + fault;
    loans_.clear();
    faults_.clear();
    return all;
}

// The cast holds only for the jni member of an Environment, which must sit at its start.
FakeJni& FakeJni::owner(JNIEnv* env) { return *reinterpret_cast<Environment*>(env)->owner; }

const char* JNICALL FakeJni::get_string_utf_chars(JNIEnv* env, jstring string, jboolean* is_copy) {
    FakeJni& self = owner(env);
    if (is_copy == nullptr) {
        self.faults_.emplace_back("no is-copy location");
    } else {
        *is_copy = JNI_TRUE;
    }
    const std::string_view utf = text(string);
    auto chars = std::make_unique<char[]>(utf.size() + 1);
    std::memcpy(chars.get(), utf.data(), utf.size());
    chars[utf.size()] = '\0';
    // Taken before the move, which passes on the array without changing its address.
    const char* lent = chars.get();
    self.loans_.push_back({string, std::move(chars), utf.size(), false});
    return lent;
}

void JNICALL FakeJni::release_string_utf_chars(JNIEnv* env, jstring string, const char* chars) {
    FakeJni& self = owner(env);
    // Released loans are skipped, so a second release of the same pointer finds no loan and is
    // noted.
    auto loan = std::find_if(self.loans_.begin(), self.loans_.end(),
                             [&](const Loan& l) { return l.chars.get() == chars && !l.released; });
    if (loan == self.loans_.end()) {
        self.faults_.emplace_back("released characters that were not lent");
        return;
    }
    if (loan->string != string) self.faults_.emplace_back("released characters under another string");
    // The memory stays allocated, so a late read finds these bytes, not a crash.
    std::memset(loan->chars.get(), '#', loan->size);
    loan->released = true;
}

jstring JNICALL FakeJni::new_string_utf(JNIEnv* env, const char* utf) {
    if (utf == nullptr) return nullptr;
    return owner(env).new_string(utf);
}
