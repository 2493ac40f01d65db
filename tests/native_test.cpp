// The JNI entry driven through a JNI environment of the test's own, so that
// the failures a JVM rarely shows can be made to happen; the conversion of a
// request's UTF-16 beside the tests' own reading of it; each thread's
// exchange buffer.
#include <jni.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "native/exchange_buffer.h"
#include "native/native.h"
#include "native/request_reading.h"
#include "native/utf16_to_modified_utf8.h"
#include "request/xml2calc.h"
#include "modified_utf8_reference.h"
#include "request_cases.h"
#include "request_generator.h"

extern "C" jstring OSTRAKON_JNI_FUNCTION(JNIEnv* env, jobject self, jstring request);

// The array allocations of the program go through malloc and free, so that
// the exchange buffers among them can be counted while they live.
namespace {

constexpr std::size_t kBufferBlock = ostrakon::kExchangeBufferSize + 1;
constexpr std::size_t kSlots = 64;
std::mutex blocks_mutex;
void* live_blocks[kSlots];

void* allocate_array(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr && size == kBufferBlock) {
        const std::lock_guard<std::mutex> hold(blocks_mutex);
        for (void*& slot : live_blocks) {
            if (slot == nullptr) {
                slot = p;
                break;
            }
        }
    }
    return p;
}

void release_array(void* p) {
    if (p == nullptr) return;
    {
        const std::lock_guard<std::mutex> hold(blocks_mutex);
        for (void*& slot : live_blocks) {
            if (slot == p) slot = nullptr;
        }
    }
    std::free(p);
}

std::size_t live_buffer_blocks() {
    const std::lock_guard<std::mutex> hold(blocks_mutex);
    std::size_t n = 0;
    for (void* slot : live_blocks) n += slot != nullptr ? 1 : 0;
    return n;
}

}  // namespace

void* operator new[](std::size_t size) {
    if (void* p = allocate_array(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate_array(size); }
void operator delete[](void* p) noexcept { release_array(p); }
void operator delete[](void* p, std::size_t) noexcept { release_array(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release_array(p); }

namespace ostrakon {
namespace {

using testing::modified_utf8;
using testing::rejected_response;
using testing::request;
using testing::response;
using testing::utf16;

// A Java string as the fake environment sees it: a host's UTF-16 units, or
// the modified UTF-8 bytes the entry made a string from.
struct FakeString {
    std::u16string units;
    std::string utf;
    // A length other than the units', for a test that claims one.
    std::optional<jsize> claimed_length;
};

struct FakeJvm {
    jint version = JNI_VERSION_10;
    bool fail_new = false;
    int version_calls = 0;
    int region_calls = 0;
    int utf_region_calls = 0;
    std::size_t units_read = 0;
    std::vector<std::string> faults;
    std::vector<std::unique_ptr<FakeString>> made;
};

FakeJvm* jvm = nullptr;

FakeString* as_fake(jstring s) { return reinterpret_cast<FakeString*>(s); }

jint JNICALL get_version(JNIEnv*) {
    ++jvm->version_calls;
    return jvm->version;
}

jsize JNICALL get_length(JNIEnv*, jstring s) {
    const FakeString& fake = *as_fake(s);
    return fake.claimed_length ? *fake.claimed_length : static_cast<jsize>(fake.units.size());
}

bool inside(const FakeString& s, jsize start, jsize length) {
    return start >= 0 && length >= 0 &&
           static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= s.units.size();
}

void JNICALL get_region(JNIEnv*, jstring s, jsize start, jsize length, jchar* out) {
    ++jvm->region_calls;
    if (!inside(*as_fake(s), start, length)) {
        jvm->faults.push_back("GetStringRegion outside the string");
        return;
    }
    jvm->units_read += static_cast<std::size_t>(length);
    std::memcpy(out, as_fake(s)->units.data() + start, static_cast<std::size_t>(length) * sizeof(jchar));
}

// As a JVM does: the bytes of the units asked for, then a terminator.
void JNICALL get_utf_region(JNIEnv*, jstring s, jsize start, jsize length, char* out) {
    ++jvm->utf_region_calls;
    if (!inside(*as_fake(s), start, length)) {
        jvm->faults.push_back("GetStringUTFRegion outside the string");
        return;
    }
    const std::string bytes =
        modified_utf8(as_fake(s)->units.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    std::memcpy(out, bytes.c_str(), bytes.size() + 1);
}

jstring JNICALL new_string(JNIEnv*, const char* utf) {
    if (jvm->fail_new) return nullptr;
    jvm->made.push_back(std::make_unique<FakeString>(FakeString{{}, utf, std::nullopt}));
    return reinterpret_cast<jstring>(jvm->made.back().get());
}

class FakeEnvironment {
public:
    FakeEnvironment() {
        jvm = &fake_;
        functions_.GetVersion = get_version;
        functions_.GetStringLength = get_length;
        functions_.GetStringRegion = get_region;
        functions_.GetStringUTFRegion = get_utf_region;
        functions_.NewStringUTF = new_string;
        env_.functions = &functions_;
    }
    ~FakeEnvironment() { jvm = nullptr; }
    FakeEnvironment(const FakeEnvironment&) = delete;
    FakeEnvironment& operator=(const FakeEnvironment&) = delete;

    // The response, or nullopt for a null result.
    std::optional<std::string> call(const std::string& text) { return call(FakeString{utf16(text), {}, {}}); }

    std::optional<std::string> call(FakeString s) {
        const jstring result = OSTRAKON_JNI_FUNCTION(&env_, nullptr, reinterpret_cast<jstring>(&s));
        check_faults();
        if (result == nullptr) return std::nullopt;
        return as_fake(result)->utf;
    }

    // The length word and the bytes read_request leaves.
    std::pair<std::int32_t, std::string> read(FakeString s, RequestReading reading) {
        const auto buffer = std::make_unique<char[]>(kExchangeBufferSize + 1);
        const std::int32_t length = read_request(&env_, reinterpret_cast<jstring>(&s), buffer.get(), reading);
        check_faults();
        const bool fits = length >= 0 && static_cast<std::size_t>(length) <= kExchangeBufferSize;
        return {length, fits ? std::string(buffer.get(), static_cast<std::size_t>(length)) : std::string()};
    }

    JNIEnv* env() { return &env_; }
    FakeJvm& fake() { return fake_; }

private:
    void check_faults() {
        EXPECT_TRUE(fake_.faults.empty()) << fake_.faults.front();
        fake_.faults.clear();
    }

    FakeJvm fake_;
    JNINativeInterface_ functions_{};
    JNIEnv env_{};
};

class NativeEntry : public ::testing::Test {
protected:
    std::optional<std::string> call(const std::string& text) { return jni_.call(text); }
    std::optional<std::string> call(FakeString s) { return jni_.call(std::move(s)); }

    FakeEnvironment jni_;
    FakeJvm& fake_ = jni_.fake();
    JNIEnv& env_ = *jni_.env();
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

std::u16string units_of(std::size_t n, char16_t unit) { return std::u16string(n, unit); }

struct LengthCase {
    const char* what;
    std::u16string units;
    bool fits;
};

// Around the buffer's end in characters of one, two and three bytes, with
// the last character's bytes on either side of it; both readings.
TEST_F(NativeEntry, ARequestFitsByItsBytesInModifiedUtf8) {
    const std::size_t n = kExchangeBufferSize;
    const LengthCase cases[] = {
        {"ASCII up to the end", units_of(n, u'x'), true},
        {"a two-byte character at the end", units_of(n - 2, u'x') + u"\u00E9", true},
        {"a two-byte character across the end", units_of(n - 1, u'x') + u"\u00E9", false},
        {"three-byte characters up to the end", u"a" + units_of(n / 3, u'\u20AC'), true},
        {"a three-byte character across the end", u"ab" + units_of(n / 3, u'\u20AC'), false},
        {"surrogate halves take three bytes each", units_of(n - 6, u'x') + u"\xD83D\xDE00", true},
        {"a pair across the end", units_of(n - 5, u'x') + u"\xD83D\xDE00", false},
        {"U+0000 takes two bytes", units_of(n - 2, u'x') + u'\0', true},
        {"U+0000 across the end", units_of(n - 1, u'x') + u'\0', false},
        {"one unit more than the buffer's bytes", units_of(n + 1, u'x'), false},
        {"empty", u"", true},
    };
    for (const RequestReading reading : {RequestReading::utf16_pieces, RequestReading::jvm_conversion}) {
        for (const LengthCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reading == RequestReading::utf16_pieces ? ", pieces" : ", JVM's"));
            const auto [length, bytes] = jni_.read(FakeString{c.units, {}, {}}, reading);
            if (c.fits) {
                EXPECT_EQ(bytes, modified_utf8(c.units));
                EXPECT_EQ(length, static_cast<std::int32_t>(bytes.size()));
            } else {
                EXPECT_EQ(length, overlong_length_word());
            }
        }
    }
}

// An overlong request is converted only until it is known not to fit; one
// with more units than the buffer has bytes is not read at all, so a byte
// count that overflows a jsize never comes into play.
TEST_F(NativeEntry, AnOverlongRequestIsConvertedNoFurtherThanItTakesToKnow) {
    for (const RequestReading reading : {RequestReading::utf16_pieces, RequestReading::jvm_conversion}) {
        fake_.units_read = 0;
        const std::u16string wide = units_of(kExchangeBufferSize - 1, u'\u20AC');
        EXPECT_EQ(jni_.read(FakeString{wide, {}, {}}, reading).first, overlong_length_word());
        EXPECT_LT(fake_.units_read, wide.size() / 2);
        fake_.units_read = 0;
        fake_.region_calls = 0;
        FakeString huge{utf16(request("1", "+", "1")), {}, kExchangeBufferSize + 1};
        EXPECT_EQ(jni_.read(huge, reading).first, overlong_length_word());
        huge.claimed_length = -1;
        EXPECT_EQ(jni_.read(huge, reading).first, overlong_length_word());
        EXPECT_EQ(fake_.region_calls + fake_.utf_region_calls, 0);
    }
}

// The JVM's own conversion in one pass for a request that cannot pass the
// buffer's end, the units in pieces for any other.
TEST_F(NativeEntry, TheJvmsConversionIsUsedWhereNoMeasureIsNeeded) {
    const std::size_t most = kExchangeBufferSize / 3;
    const struct {
        std::size_t units;
        bool by_the_jvm;
    } cases[] = {{0, true}, {most, true}, {most + 1, false}, {kExchangeBufferSize, false}};
    for (const auto& c : cases) {
        fake_.region_calls = fake_.utf_region_calls = 0;
        jni_.read(FakeString{units_of(c.units, u'\u00E9'), {}, {}}, RequestReading::jvm_conversion);
        EXPECT_EQ(fake_.utf_region_calls, c.by_the_jvm ? 1 : 0) << c.units;
        EXPECT_EQ(fake_.region_calls > 0, !c.by_the_jvm) << c.units;
    }
}

TEST(RequestReadingChoice, TheJvmsConversionOnlyWhereItIsTheFaster) {
    EXPECT_EQ(fastest_reading(JNI_VERSION_1_8), RequestReading::utf16_pieces);
    EXPECT_EQ(fastest_reading(JNI_VERSION_10), RequestReading::utf16_pieces);
    EXPECT_EQ(fastest_reading(0x00150000), RequestReading::jvm_conversion);
    EXPECT_EQ(fastest_reading(0x00180000), RequestReading::jvm_conversion);
}

// The entry asks the JVM for its version once, at its first request, and
// reads every request the way chosen then.
TEST_F(NativeEntry, TheReadingIsChosenOnceForTheProcess) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call(request("1", "+", "1")), response("1", '+', "1", "2"));
    fake_.version_calls = 0;
    EXPECT_EQ(call(request("2", "+", "1")), response("2", '+', "1", "3"));
    EXPECT_EQ(fake_.version_calls, 0);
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

using Conversion = Utf16Conversion (*)(const std::uint16_t*, std::size_t, char*, std::size_t);

struct ConversionWay {
    const char* name;
    Conversion convert;
};

std::vector<ConversionWay> conversion_ways() {
    std::vector<ConversionWay> ways = {{"portable", utf16_to_modified_utf8_portable},
                                       {"chosen", utf16_to_modified_utf8}};
#if defined(__SSE2__)
    ways.push_back({"SSE2", utf16_to_modified_utf8_sse2});
#endif
#if defined(OSTRAKON_UTF16_AVX2)
    if (utf16_avx2_available()) ways.push_back({"AVX2", utf16_to_modified_utf8_avx2});
#endif
    return ways;
}

// Units of every size and every edge of a size, in runs of ASCII of every
// length up to past two of the widest blocks, at every offset from an
// aligned start.
std::u16string mixed_units(std::mt19937& random) {
    static const char16_t edges[] = {0x0000, 0x0001, 0x007F, 0x0080, 0x00FF, 0x07FF, 0x0800, 0x7FFF,
                                     0x8000, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFE, 0xFFFF};
    std::u16string units;
    const std::size_t pieces = random() % 12;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t run = random() % 136;
        for (std::size_t k = 0; k < run; ++k) units += static_cast<char16_t>(0x20 + random() % 0x5F);
        const std::size_t others = random() % 3;
        for (std::size_t k = 0; k < others; ++k) {
            units += random() % 2 == 0 ? edges[random() % std::size(edges)] : static_cast<char16_t>(random());
        }
    }
    return units;
}

// Each way gives the tests' own reading byte for byte when it fits; when it
// does not, it says so, having written only a part of the bytes inside the
// room and nothing past it.
TEST(Utf16Conversion, EveryWayGivesModifiedUtf8AndStaysInsideItsRoom) {
    std::mt19937 random(20);
    for (int round = 0; round < 3000; ++round) {
        const std::u16string units = mixed_units(random);
        const std::string expected = modified_utf8(units);
        // Any start, so that the units sit at every alignment.
        std::vector<std::uint16_t> shifted(units.size() + 8);
        const std::size_t offset = random() % 8;
        std::copy(units.begin(), units.end(), shifted.begin() + static_cast<std::ptrdiff_t>(offset));
        const std::size_t rooms[] = {expected.size(), expected.size() + 1 + random() % 32,
                                     expected.size() == 0 ? 0 : random() % expected.size(),
                                     expected.size() == 0 ? 0 : expected.size() - 1};
        for (const ConversionWay& way : conversion_ways()) {
            for (const std::size_t room : rooms) {
                SCOPED_TRACE(std::string(way.name) + ", round " + std::to_string(round) + ", room " +
                             std::to_string(room));
                std::string out(room + 16, '#');
                const Utf16Conversion got = way.convert(shifted.data() + offset, units.size(), out.data(), room);
                ASSERT_EQ(got.fits, expected.size() <= room);
                ASSERT_LE(got.written, room);
                EXPECT_EQ(out.substr(0, got.written), expected.substr(0, got.written));
                if (got.fits) {
                    EXPECT_EQ(got.written, expected.size());
                }
                EXPECT_EQ(out.substr(room), std::string(16, '#'));
            }
        }
    }
}

TEST(Utf16Conversion, EachUnitOnItsOwn) {
    const struct {
        char16_t unit;
        const char* bytes;
    } cases[] = {
        {0x0000, "\xC0\x80"},     {0x0001, "\x01"},         {0x007F, "\x7F"},
        {0x0080, "\xC2\x80"},     {0x07FF, "\xDF\xBF"},     {0x0800, "\xE0\xA0\x80"},
        {0xD83D, "\xED\xA0\xBD"}, {0xDE00, "\xED\xB8\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
    };
    for (const ConversionWay& way : conversion_ways()) {
        for (const auto& c : cases) {
            // Inside a run of ASCII as well as alone.
            for (const std::u16string& units :
                 {std::u16string(1, c.unit), u"abcdefghijklmnop" + std::u16string(1, c.unit) + u"q"}) {
                const std::vector<std::uint16_t> in(units.begin(), units.end());
                char out[32];
                const Utf16Conversion got = way.convert(in.data(), in.size(), out, sizeof out);
                const std::string expected =
                    units.size() == 1 ? std::string(c.bytes) : "abcdefghijklmnop" + std::string(c.bytes) + "q";
                EXPECT_EQ(std::string(out, got.written), expected)
                    << way.name << " " << static_cast<unsigned>(c.unit);
            }
        }
    }
}

// What a buffer holds behind a request changes no response: each of the
// generated requests is answered as XML2CALC answers it over a fresh
// zero-filled buffer, whether the thread's buffer was filled with markup
// before the call or holds what the requests before it left there. A
// response that reached past its length would show markup or an earlier
// request's bytes.
TEST_F(NativeEntry, WhatTheBufferHoldsBehindARequestChangesNoResponse) {
    const std::string markup =
        testing::repeated("<RI-OPERAND-1>7</RI-OPERAND-1><RI-OPERATION>*</RI-OPERATION></RI-OPERAND-2><!--", 500);
    testing::RequestGenerator generator(4097);
    ASSERT_NE(call(request("1", "+", "1")), std::nullopt);
    char* const buffer = thread_exchange_buffer();
    for (int i = 0; i < 4097; ++i) {
        const std::u16string units = generator.next();
        const std::string bytes = modified_utf8(units);
        std::vector<char> fresh(kExchangeBufferSize + 1, '\0');
        auto length = static_cast<std::int32_t>(std::min(bytes.size(), kExchangeBufferSize + 1));
        std::memcpy(fresh.data(), bytes.data(), std::min(bytes.size(), kExchangeBufferSize));
        XML2CALC(&length, fresh.data());
        const std::string_view answer(fresh.data(), static_cast<std::size_t>(length));
        std::string expected(modified_utf8_repaired_size(answer), '\0');
        repair_modified_utf8(answer, expected.data());
        if (i % 2 == 0) std::memcpy(buffer, markup.data(), std::min(markup.size(), kExchangeBufferSize + 1));
        ASSERT_EQ(call(FakeString{units, {}, {}}), expected) << "request " << i << ": " << bytes.substr(0, 200);
    }
}

// A count that threads bring down and wait on, on a mutex and a condition
// variable: under wine, threads waiting on std::latch were seen to sleep on
// after it was released.
class Countdown {
public:
    explicit Countdown(int count) : count_(count) {}
    void count_down() {
        const std::lock_guard lock(mutex_);
        if (--count_ == 0) reached_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        reached_.wait(lock, [this] { return count_ == 0; });
    }
    void arrive_and_wait() {
        count_down();
        wait();
    }

private:
    std::mutex mutex_;
    std::condition_variable reached_;
    int count_;
};

TEST(ThreadExchangeBuffer, EachThreadHasItsOwnReleasedWhenTheThreadEnds) {
    char* const mine = thread_exchange_buffer();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(thread_exchange_buffer(), mine);
    const std::size_t before = live_buffer_blocks();
    constexpr int kThreads = 4;
    Countdown made(kThreads + 1);
    Countdown checked(1);
    std::vector<char*> theirs(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            theirs[static_cast<std::size_t>(t)] = thread_exchange_buffer();
            if (thread_exchange_buffer() != theirs[static_cast<std::size_t>(t)])
                theirs[static_cast<std::size_t>(t)] = nullptr;
            made.count_down();
            checked.wait();
        });
    }
    made.arrive_and_wait();
    EXPECT_EQ(live_buffer_blocks(), before + kThreads);
    checked.count_down();
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(live_buffer_blocks(), before);
    for (char* buffer : theirs) {
        EXPECT_NE(buffer, nullptr);
        EXPECT_NE(buffer, mine);
    }
    EXPECT_EQ(thread_exchange_buffer(), mine);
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
