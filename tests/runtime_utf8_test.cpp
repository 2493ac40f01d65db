#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace ostrakon {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::int32_t judge(std::string_view text, std::uint32_t max_bytes) {
    // An exact-size copy: the service must not look past what it is given.
    const std::vector<std::uint8_t> bytes = bytes_of(text);
    return rts_mbcs_char_len(bytes.data(), max_bytes);
}

TEST(MbcsCharLen, JudgesEachPositionAsUtf8) {
    struct Case {
        std::string_view bytes;
        std::uint32_t max_bytes;
        std::int32_t result;
    };
    const Case cases[] = {
        {"A", 1, 1},
        {"A\xFF", 2, 1},
        {std::string_view("\0\0", 2), 2, 1},
        {"\x7F\x80", 2, 1},
        {"\x80\x80", 2, 0},        // inside a character
        {"\xBF" "A", 2, 0},
        {"\xC0\x80", 2, kRtsMbcsRefused},
        {"\xC1\xBF", 2, kRtsMbcsRefused},
        {"\xF5\x80", 2, kRtsMbcsRefused},
        {"\xFF\xFF", 2, kRtsMbcsRefused},
        {"\xC2\x80", 2, 2},
        {"\xDF\xBF", 2, 2},
        {"\xC2\x7F", 2, kRtsMbcsRefused},
        {"\xC2\xC0", 2, kRtsMbcsRefused},
        {"\xE0\xA0", 2, 3},
        {"\xE0\x9F", 2, kRtsMbcsRefused},  // an overlong form
        {"\xE1\x80", 2, 3},
        {"\xED\x9F", 2, 3},
        {"\xED\xA0", 2, kRtsMbcsRefused},  // a surrogate
        {"\xEF\xBF", 2, 3},
        {"\xF0\x90", 2, 4},
        {"\xF0\x8F", 2, kRtsMbcsRefused},
        {"\xF3\xBF", 2, 4},
        {"\xF4\x8F", 2, 4},
        {"\xF4\x90", 2, kRtsMbcsRefused},  // beyond U+10FFFF
        {"\xC3", 1, kRtsMbcsRefused},      // no next byte to continue it
        {"\x80", 1, 0},
        {"A", 0, kRtsMbcsRefused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judge(c.bytes, c.max_bytes), c.result) << testing::PrintToString(std::string(c.bytes));
    }
    EXPECT_EQ(rts_mbcs_char_len(nullptr, 2), kRtsMbcsRefused);
}

TEST(MbcsCharLen, AcceptsEveryAsciiPosition) {
    for (int b = 0; b < 0x80; ++b) {
        const std::string text{static_cast<char>(b), '\xFF'};
        EXPECT_EQ(judge(text, 2), 1) << b;
    }
}

}  // namespace
}  // namespace ostrakon
