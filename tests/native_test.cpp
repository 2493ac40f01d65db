// The JNI entry driven through a JNI environment of the test's own, so that
// the failures a JVM rarely shows can be made to happen.
#include <jni.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "native/native.h"
#include "request/xml2calc.h"
#include "request_cases.h"

extern "C" jstring OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject self, jstring request);

namespace ostrakon {
namespace {

using testing::rejected_response;
using testing::request;
using testing::response;

// A Java string as the fake environment sees it: its modified UTF-8 bytes
// and its length in UTF-16 code units (the count of bytes that start a
// character, unless a test claims another).
struct FakeString {
    explicit FakeString(std::string text) : utf(std::move(text)) {
        for (const char c : utf) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    std::string utf;
    jsize characters = 0;
};

struct FakeJvm {
    bool fail_new = false;
    int utf_length_calls = 0;
    int region_calls = 0;
    std::vector<std::string> faults;
    std::vector<std::unique_ptr<FakeString>> made;
};

FakeJvm* jvm = nullptr;

FakeString* as_fake(jstring s) { return reinterpret_cast<FakeString*>(s); }

jsize JNICALL get_length(JNIEnv*, jstring s) { return as_fake(s)->characters; }

jsize JNICALL get_utf_length(JNIEnv*, jstring s) {
    ++jvm->utf_length_calls;
    return static_cast<jsize>(as_fake(s)->utf.size());
}

// As a JVM does: the bytes of the characters asked for, then a terminator.
void JNICALL get_utf_region(JNIEnv*, jstring s, jsize start, jsize length, char* buffer) {
    ++jvm->region_calls;
    if (start != 0 || length != as_fake(s)->characters) jvm->faults.push_back("region is not the whole string");
    std::memcpy(buffer, as_fake(s)->utf.c_str(), as_fake(s)->utf.size() + 1);
}

jstring JNICALL new_string(JNIEnv*, const char* utf) {
    if (jvm->fail_new) return nullptr;
    jvm->made.push_back(std::make_unique<FakeString>(utf));
    return reinterpret_cast<jstring>(jvm->made.back().get());
}

class NativeEntry : public ::testing::Test {
protected:
    NativeEntry() {
        jvm = &fake_;
        functions_.GetStringLength = get_length;
        functions_.GetStringUTFLength = get_utf_length;
        functions_.GetStringUTFRegion = get_utf_region;
        functions_.NewStringUTF = new_string;
        env_.functions = &functions_;
    }
    ~NativeEntry() override { jvm = nullptr; }

    // The response, or nullopt for a null result.
    std::optional<std::string> call(const std::string& text) { return call(FakeString(text)); }

    std::optional<std::string> call(FakeString s) {
        const jstring result = OSTRAKON_JNI_FUNCTION(&env_, nullptr, reinterpret_cast<jstring>(&s));
        EXPECT_TRUE(fake_.faults.empty()) << fake_.faults.front();
        fake_.faults.clear();
        if (result == nullptr) return std::nullopt;
        return as_fake(result)->utf;
    }

    FakeJvm fake_;
    JNINativeInterface_ functions_{};
    JNIEnv env_{};
};

TEST_F(NativeEntry, AnswersARequest) { EXPECT_EQ(call(request("12", "+", "30")), response("12", '+', "30", "42")); }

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

// An overlong request is answered without converting it; one with more
// characters than the buffer has bytes is not even measured, so a byte count
// that overflows a jsize never comes into play.
TEST_F(NativeEntry, AnOverlongRequestIsNeitherConvertedNorMeasuredBeyondNeed) {
    std::string whole = request("3", "*", "4");
    whole += std::string(kExchangeBufferSize - whole.size() - 1, ' ');
    EXPECT_EQ(call(whole + "\xC3\xA9"), rejected_response());
    EXPECT_EQ(fake_.region_calls, 0);
    EXPECT_EQ(fake_.utf_length_calls, 1);
    FakeString huge(request("1", "+", "1"));
    huge.characters = kExchangeBufferSize + 1;
    EXPECT_EQ(call(huge), rejected_response());
    huge.characters = -1;
    EXPECT_EQ(call(huge), rejected_response());
    EXPECT_EQ(fake_.region_calls, 0);
    EXPECT_EQ(fake_.utf_length_calls, 1);
}

TEST_F(NativeEntry, ALoneByteInTheResponseBecomesTheReplacementCharacter) {
    EXPECT_EQ(call(request("1", "\xC3\xA9", "2")),
              response("1", testing::element("RI-OPERATION", "\xEF\xBF\xBD"), "2", "0"));
}

TEST_F(NativeEntry, NullRequestAndJniFailuresGiveNull) {
    EXPECT_EQ(OSTRAKON_JNI_FUNCTION(&env_, nullptr, nullptr), nullptr);
    EXPECT_EQ(OSTRAKON_JNI_FUNCTION(nullptr, nullptr, nullptr), nullptr);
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
        {"\xC0\x80", "\xC0\x80"},                                  // U+0000 in its modified form
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                          // U+20AC
        {"\xED\xA0\xB5\xED\xB4\xB8", "\xED\xA0\xB5\xED\xB4\xB8"},  // a surrogate pair, halves apart
        {"\xED\xA0\xB5", "\xED\xA0\xB5"},                          // a lone surrogate half is a Java char too
        {"a\xC3", "a" + r},                                        // a lead byte without its continuation
        {"\xC3"
         "b",
         r + "b"},
        {"\x80", r},
        {"\xBF\xBF", r + r},
        {"\xC1\x81", r + r},                  // overlong two-byte form
        {"\xE0\x80\x80", r + r + r},          // overlong three-byte form
        {"\xE2\x82", r + r},                  // cut three-byte form
        {"\xF0\x9F\x98\x80", r + r + r + r},  // four-byte forms are not modified UTF-8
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
