// The JNI entry driven through a JNI environment of the test's own, so that
// the failures a JVM rarely shows can be made to happen.
#include <jni.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "native/native.h"
#include "request/xml2calc.h"
#include "tests/request_cases.h"

extern "C" jstring OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject self, jstring request);

namespace ostrakon {
namespace {

using testing::rejected_response;
using testing::request;
using testing::response;

// A Java string as the fake environment sees it: its modified UTF-8 bytes.
struct FakeString {
    std::string utf;
};

struct FakeJvm {
    bool fail_get = false;
    bool fail_new = false;
    int outstanding = 0;
    bool released_before_new = false;
    std::vector<std::unique_ptr<FakeString>> made;
};

FakeJvm* jvm = nullptr;

FakeString* as_fake(jstring s) { return reinterpret_cast<FakeString*>(s); }

const char* JNICALL get_chars(JNIEnv*, jstring s, jboolean* is_copy) {
    if (jvm->fail_get) return nullptr;
    if (is_copy != nullptr) *is_copy = JNI_TRUE;
    ++jvm->outstanding;
    auto* copy = new char[as_fake(s)->utf.size() + 1];
    std::memcpy(copy, as_fake(s)->utf.c_str(), as_fake(s)->utf.size() + 1);
    return copy;
}

void JNICALL release_chars(JNIEnv*, jstring, const char* chars) {
    --jvm->outstanding;
    // Scribble over the host's copy: the entry must work on its own.
    std::memset(const_cast<char*>(chars), 'X', std::strlen(chars));
    delete[] chars;
}

jstring JNICALL new_string(JNIEnv*, const char* utf) {
    jvm->released_before_new = jvm->outstanding == 0;
    if (jvm->fail_new) return nullptr;
    jvm->made.push_back(std::make_unique<FakeString>(FakeString{utf}));
    return reinterpret_cast<jstring>(jvm->made.back().get());
}

class NativeEntry : public ::testing::Test {
protected:
    NativeEntry() {
        jvm = &fake_;
        functions_.GetStringUTFChars = get_chars;
        functions_.ReleaseStringUTFChars = release_chars;
        functions_.NewStringUTF = new_string;
        env_.functions = &functions_;
    }
    ~NativeEntry() override { jvm = nullptr; }

    // The response, or nullopt for a null result.
    std::optional<std::string> call(const std::string& text) {
        FakeString s{text};
        const jstring result = OSTRAKON_JNI_FUNCTION(&env_, nullptr, reinterpret_cast<jstring>(&s));
        EXPECT_EQ(fake_.outstanding, 0) << "the host's characters were not released";
        if (result == nullptr) return std::nullopt;
        EXPECT_TRUE(fake_.released_before_new);
        return as_fake(result)->utf;
    }

    FakeJvm fake_;
    JNINativeInterface_ functions_{};
    JNIEnv env_{};
};

TEST_F(NativeEntry, AnswersARequest) {
    EXPECT_EQ(call(request("12", "+", "30")), response("12", '+', "30", "42"));
}

TEST_F(NativeEntry, ARejectedOrOverlongRequestGetsTheRootTagAlone) {
    EXPECT_EQ(call(""), rejected_response());
    EXPECT_EQ(call("<R"), rejected_response());
    std::string whole = request("3", "*", "4");
    whole += std::string(kExchangeBufferSize - whole.size(), ' ');
    EXPECT_EQ(call(whole), response("3", '*', "4", "12"));
    // One byte more could parse, cut, as a different request: it is refused whole.
    EXPECT_EQ(call(whole + " "), rejected_response());
    EXPECT_EQ(call(request("5", "+", "5") + std::string(100000, ' ')), rejected_response());
}

TEST_F(NativeEntry, ALoneByteInTheResponseBecomesTheReplacementCharacter) {
    EXPECT_EQ(call(request("1", "\xC3\xA9", "2")),
              response("1", testing::element("RI-OPERATION", "\xEF\xBF\xBD"), "2", "0"));
}

TEST_F(NativeEntry, NullRequestAndJniFailuresGiveNull) {
    EXPECT_EQ(OSTRAKON_JNI_FUNCTION(&env_, nullptr, nullptr), nullptr);
    EXPECT_EQ(OSTRAKON_JNI_FUNCTION(nullptr, nullptr, nullptr), nullptr);
    fake_.fail_get = true;
    EXPECT_EQ(call(request("1", "+", "1")), std::nullopt);
    fake_.fail_get = false;
    fake_.fail_new = true;
    EXPECT_EQ(call(request("1", "+", "1")), std::nullopt);
}

struct RepairCase {
    std::string in;
    std::string out;
};

TEST(ModifiedUtf8, EachInvalidByteBecomesTheReplacementCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    const RepairCase cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"", ""},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xC0\x80", "\xC0\x80"},                  // U+0000 in its modified form
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // U+20AC
        {"\xED\xA0\xB5\xED\xB4\xB8", "\xED\xA0\xB5\xED\xB4\xB8"},  // a surrogate pair, halves apart
        {"\xED\xA0\xB5", "\xED\xA0\xB5"},          // a lone surrogate half is a Java char too
        {"a\xC3", "a" + r},                        // a lead byte without its continuation
        {"\xC3" "b", r + "b"},
        {"\x80", r},
        {"\xBF\xBF", r + r},
        {"\xC1\x81", r + r},                       // overlong two-byte form
        {"\xE0\x80\x80", r + r + r},               // overlong three-byte form
        {"\xE2\x82", r + r},                       // cut three-byte form
        {"\xF0\x9F\x98\x80", r + r + r + r},       // four-byte forms are not modified UTF-8
        {"\xFF", r},
        {std::string("a\0b", 3), "a" + r + "b"},  // a raw zero byte would end the string
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        ASSERT_EQ(modified_utf8_repaired_size(c.in), c.out.size());
        std::string out(c.out.size(), '?');
        repair_modified_utf8(c.in, out.data());
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
}  // namespace ostrakon
