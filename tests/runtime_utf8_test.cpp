/*
 * Checks the runtime's UTF-8 and national character services against tables whose expected results
 * are written out by hand. Helpers copy a row's bytes into a vector of exactly their length, call
 * the service and, for conversions, turn the resulting big-endian units into hex text to compare
 * as a string. The tests do not depend on each other's order. The decoder test runs the same input
 * through three rule sets, so a row shows where they agree and where they differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/unicode.h"
#include "runtime/utf8.h"

namespace ostrakon {
namespace {

// The length comes from the view, so zero bytes inside the text survive.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::int32_t judge(std::string_view text, std::uint32_t max_bytes) {
    // An exact-size copy: the service must not look past what it is given.
    const std::vector<std::uint8_t> bytes = bytes_of(text);
    return rts_mbcs_char_len(bytes.data(), max_bytes);
}

// At most two bytes decide the result: E0 A0 yields 3 although no third byte is supplied. A
// continuation byte in first place gives 0, not a refusal.
TEST(MbcsCharLen, JudgesEachPositionAsUtf8) {
    struct Case {
        std::string_view bytes;
        std::uint32_t max_bytes;
        std::int32_t result;
    };
    // Several rows sit on either side of a limit. E0 9F could reach only U+07FF, which fits two
    // bytes, while E0 A0 starts at U+0800; F4 8F ends at U+10FFFF, and F4 90 would start at
    // U+110000.
    const Case cases[] = {
        {"A", 1, 1},
        {"A\xFF", 2, 1},
        {std::string_view("\0\0", 2), 2, 1},
        {"\x7F\x80", 2, 1},
        {"\x80\x80", 2, 0},  // inside a character
        {"\xBF"
         "A",
         2, 0},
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
        // Braces make a two-character string, even for a zero byte. 0xFF cannot occur in UTF-8, so
        // the answer 1 shows that the neighbour does not matter.
        const std::string text{static_cast<char>(b), '\xFF'};
        EXPECT_EQ(judge(text, 2), 1) << b;
    }
}

// National characters written as hex code units, "0041 00E9".
std::string units(const std::vector<std::uint8_t>& national) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < national.size(); ++i) {
        if (i > 0 && i % 2 == 0) text += ' ';
        text += kDigits[national[i] >> 4];
        text += kDigits[national[i] & 0x0F];
    }
    return text;
}

std::string convert(std::string_view text) {
    const std::vector<std::uint8_t> source = bytes_of(text);
    // One two-byte unit per source byte is enough, as four UTF-8 bytes make at most two units. The
    // 0xEE fill would show as EEEE wherever the service left a unit unwritten.
    std::vector<std::uint8_t> target(2 * source.size(), 0xEE);
    rts_nat_convert(source.data(), source.size(), target.data());
    return units(target);
}

TEST(NationalConvert, Utf8ToUtf16FilledUpWithSpaces) {
    struct Case {
        std::string_view bytes;
        std::string_view national;
    };
    // Each row expects as many units as it has source bytes. For F0 9F 98 80, U+1F600 less 0x10000
    // is 0xF600, giving D800 + 3D and DC00 + 200, and two spaces fill up the four units.
    const Case cases[] = {
        {"AB", "0041 0042"},
        {std::string_view("\0\x7F", 2), "0000 007F"},
        {"<", "003C"},
        {"\xC3\xA9", "00E9 0020"},
        {"a\xC3\xA9"
         "b",
         "0061 00E9 0062 0020"},
        {"\xE2\x82\xAC", "20AC 0020 0020"},
        {"\xEF\xBF\xBF", "FFFF 0020 0020"},
        {"\xF0\x9F\x98\x80", "D83D DE00 0020 0020"},
        {"\xF4\x8F\xBF\xBF", "DBFF DFFF 0020 0020"},
        // Every byte outside a well-formed sequence is one U+FFFD.
        {"\x80", "FFFD"},
        {"\xFF", "FFFD"},
        {"\xC3(", "FFFD 0028"},
        {"\xC3", "FFFD"},
        {"\xE2\x82", "FFFD FFFD"},
        {"\xC0\xAF", "FFFD FFFD"},
        {"\xE0\x80\xAF", "FFFD FFFD FFFD"},
        {"\xED\xA0\x80", "FFFD FFFD FFFD"},
        {"\xF4\x90\x80\x80", "FFFD FFFD FFFD FFFD"},
        {"\xF0\x9F\x98", "FFFD FFFD FFFD"},
        {"\xE2\x82\xACx\xA9", "20AC 0078 FFFD 0020 0020"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert(c.bytes), c.national) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(NationalServices, MoveEqualAllSpacesBelowSpace) {
    std::vector<std::uint8_t> run = {0x00, 0x41, 0x4E, 0x2D, 0x00, 0x20};
    // Source and target overlap by one character. A plain forward copy would overwrite 4E2D before
    // reading it and leave 0041 three times.
    rts_nat_move(run.data(), 2, run.data() + 2);
    EXPECT_EQ(units(run), "0041 0041 4E2D");

    const std::uint8_t space[] = {0x00, 0x20};
    // U+2020 has the space's value 0x20 in both bytes, so a check of single bytes would mistake it
    // for a space.
    const std::uint8_t wide_space[] = {0x20, 0x20};
    const std::uint8_t spaces[] = {0x00, 0x20, 0x00, 0x20};
    const std::uint8_t not_all[] = {0x00, 0x20, 0x00, 0x21};
    EXPECT_TRUE(rts_nat_equal(space, spaces));
    EXPECT_FALSE(rts_nat_equal(space, wide_space));
    EXPECT_TRUE(rts_nat_all_spaces(spaces, 2));
    // The count is in characters, so 1 stops before the 0021 that makes the same array fail with
    // 2.
    EXPECT_TRUE(rts_nat_all_spaces(not_all, 1));
    EXPECT_TRUE(rts_nat_all_spaces(nullptr, 0));
    EXPECT_FALSE(rts_nat_all_spaces(not_all, 2));
    EXPECT_FALSE(rts_nat_all_spaces(wide_space, 1));

    struct Below {
        std::uint8_t high, low;
        bool below;
    };
    // 010A has a low byte under 0x20, and FF00 a high byte that is negative if taken as signed;
    // neither is below a space.
    for (const Below& b : {Below{0x00, 0x00, true}, Below{0x00, 0x1F, true}, Below{0x00, 0x20, false},
                           Below{0x01, 0x0A, false}, Below{0xFF, 0x00, false}}) {
        const std::uint8_t c[] = {b.high, b.low};
        EXPECT_EQ(rts_nat_below_space(c), b.below) << int{b.high} << ' ' << int{b.low};
    }
}

// The three decoders side by side, where their rules part: strict UTF-8,
// UTF-8 with modified UTF-8's surrogate pairs, modified UTF-8 as a JVM
// takes it. Each reads an exact-size copy.
TEST(Utf8Decoders, PartWhereTheirRulesDo) {
    struct Case {
        std::string_view bytes;
        // Bytes taken from the front, or 0 for a refusal.
        std::size_t strict, xml, modified;
        char32_t code;  // what the decoders that accept the bytes read
    };
    // The six-byte row joins D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 is 0x1F600. The
    // modified rules take just the first half, 3 bytes, as a character by itself.
    const Case cases[] = {
        {"A", 1, 1, 1, U'A'},
        {std::string_view("\0", 1), 1, 1, 0, 0},
        {"\xC3\xA9", 2, 2, 2, 0xE9},
        {"\xC0\x80", 0, 0, 2, 0},      // modified UTF-8's U+0000
        {"\xC0\x81", 0, 0, 0, 0},      // overlong: C0 goes with 80 alone
        {"\xC1\xBF", 0, 0, 0, 0},      // overlong
        {"\xE0\x9F\xBF", 0, 0, 0, 0},  // overlong
        {"\xE2\x82\xAC", 3, 3, 3, 0x20AC},
        {"\xED\x9F\xBF", 3, 3, 3, 0xD7FF},
        {"\xEF\xBF\xBF", 3, 3, 3, 0xFFFF},
        {"\xED\xA0\x80", 0, 0, 3, 0},                    // a lone high half
        {"\xED\xB0\x80", 0, 0, 3, 0},                    // a lone low half
        {"\xED\xA0\xBD\xED\xB8\x80", 0, 6, 3, 0x1F600},  // U+1F600 as two halves
        {"\xED\xB8\x80\xED\xA0\xBD", 0, 0, 3, 0},        // halves the wrong way round
        {"\xF0\x9F\x98\x80", 4, 4, 0, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 4, 0, 0x10FFFF},
        {"\xF4\x90\x80\x80", 0, 0, 0, 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0, 0, 0},
        {"\x80", 0, 0, 0, 0},
        {"\xC3", 0, 0, 0, 0},  // cut short
        {"\xE2\x82", 0, 0, 0, 0},
        {"\xC3\x41", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = bytes_of(c.bytes);
        char32_t strict_code = 0, xml_code = 0;
        EXPECT_EQ(utf8_decode_strict(bytes.data(), bytes.size(), strict_code), c.strict) << c.bytes;
        EXPECT_EQ(utf8_decode_xml(bytes.data(), bytes.size(), xml_code), c.xml) << c.bytes;
        EXPECT_EQ(utf8_modified_length(bytes.data(), bytes.size()), c.modified) << c.bytes;
        // A refusal leaves no code to compare. The modified decoder reports a length alone, so
        // rows that only it accepts carry 0.
        if (c.strict != 0) {
            EXPECT_EQ(strict_code, c.code) << c.bytes;
        }
        if (c.xml != 0) {
            EXPECT_EQ(xml_code, c.code) << c.bytes;
        }
    }
}

}  // namespace
}  // namespace ostrakon
