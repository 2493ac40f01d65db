/*
 * Checks how numbers are read and written as text, how whole words of bytes are tested at once,
 * how modules are found by name, and how integers are stored in a fixed byte order. Some tests
 * compare with tables of expected values, others compare a quick way with a plain one, so that a
 * fault shows even where no table row covers it. The number reader is fed whole texts, pieces and
 * single bytes, which must all agree. Each test builds its own readers, bindings and buffers, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/byte_order.h"
#include "runtime/byte_words.h"
#include "runtime/characters.h"
#include "runtime/linkage.h"
#include "runtime/numbers.h"
#include "operand_cases.h"

namespace ostrakon {
namespace {

// A new reader for each text, because a reader continues the number it has already been fed.
std::int32_t numval(std::string_view text) {
    NumberReader reader;
    reader.feed(text);
    return reader.value();
}

struct NumvalCase {
    const char* text;
    std::int32_t value;
};

// White space may stand before and after the sign and at the end, but not between digits. One
// wrong character makes the whole text 0, so 12abc is not 12. A fraction is cut toward zero.
// Values out of range stop at the limit of their sign and must not wrap: kept to 32 bits,
// 4294967295 would turn into -1 and 4294967296 into 0.
TEST(Numval, DocumentedSyntax) {
    const NumvalCase cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\n  12\r\n\t", 12},
        {"+7", 7},
        {"-7", -7},
        {"- 7", -7},
        {"  -  42  ", -42},
        {"0", 0},
        {"-0", 0},
        {"000123", 123},
        {"7.9", 7},
        {"-7.9", -7},
        {"5.", 5},
        {".5", 0},
        {"-.5", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"+2147483647", INT32_MAX},
        {"-0002147483648", INT32_MIN},
        {"4294967295", INT32_MAX},
        {"-4294967296", INT32_MIN},
        {"-4294967297", INT32_MIN},
        {"9999999999999999999", INT32_MAX},
        {"-18446744073709551617", INT32_MIN},
        {"99999999999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999999999", INT32_MIN},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"12abc", 0},
        {"abc", 0},
        {"1 2", 0},
        {"1e3", 0},
        {"--1", 0},
        {"1-", 0},
        {"1.2.3", 0},
        {"0x10", 0},
        // Either side of the short way for a piece of digits alone.
        {"999999999", 999999999},
        {"4294967296", INT32_MAX},
        {"12/", 0},
        {"12:", 0},
        {"/12", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(numval(c.text), c.value) << '"' << c.text << '"';
}

// The value 0 is ambiguous, since both the text 0 and the text x give it; only is_number tells
// them apart. A reader that was fed nothing holds no number.
TEST(Numval, TellsANumberFromText) {
    NumberReader number;
    number.feed("-12");
    EXPECT_TRUE(number.is_number());
    EXPECT_EQ(number.value(), -12);

    NumberReader text;
    text.feed("x");
    EXPECT_FALSE(text.is_number());
    EXPECT_EQ(text.value(), 0);

    const NumberReader nothing;
    EXPECT_FALSE(nothing.is_number());
    EXPECT_EQ(nothing.value(), 0);
}

TEST(Numval, ReadsOnlyTheGivenLength) {
    NumberReader reader;
    // More digits follow the two given, so a reader that ran on to the terminator would return
    // 12345.
    reader.feed(std::string_view("12345", 2));
    EXPECT_EQ(reader.value(), 12);
    // A default view has a null pointer and no length. Feeding it must leave the 12 as it is.
    reader.feed(std::string_view());
    EXPECT_EQ(reader.value(), 12);
}

// Every text gives the same value in whatever pieces it is fed, and after
// each piece the value of the text so far.
TEST(Numval, TextInPiecesReadsAsAWhole) {
    const char* const texts[] = {"12",          " -  42 ",     "7.9",
                                 "-.5",         "5.",          "12abc",
                                 "1 2",         "-2147483649", "99999999999999999999",
                                 "-2147483648", "+4294967297", "\n  12\r\n\t",
                                 "- 7",         "+",           ".",
                                 "1.2.3"};
    for (const std::string text : texts) {
        for (std::size_t cut_1 = 0; cut_1 <= text.size(); ++cut_1) {
            // The cuts may coincide or lie at either end, so empty pieces occur too: 12 cut twice
            // at 1 is fed as 1, nothing and 2.
            for (std::size_t cut_2 = cut_1; cut_2 <= text.size(); ++cut_2) {
                NumberReader reader;
                reader.feed(text.substr(0, cut_1));
                // Asking for the value must not end the number. A minus alone reads as 0, yet the
                // same reader must still reach -7 once the rest of "- 7" arrives.
                EXPECT_EQ(reader.value(), numval(text.substr(0, cut_1)));
                // Each piece is a temporary string that is gone after the statement, so the reader
                // cannot keep a pointer into it.
                reader.feed(text.substr(cut_1, cut_2 - cut_1));
                EXPECT_EQ(reader.value(), numval(text.substr(0, cut_2)));
                reader.feed(text.substr(cut_2));
                EXPECT_EQ(reader.value(), numval(text)) << '"' << text << "\" cut at " << cut_1 << ", " << cut_2;
            }
        }
    }
}

// The end of a piece separates nothing, so 1 and 2 make 12. White space after a digit does end the
// number: 3, a space and 4 give 0, while 3, a space and an empty piece stay 3. The rows with nine
// digits and then more cross the 32-bit limit in a later piece.
TEST(Numval, LineEndsAndSignsAcrossPieces) {
    const struct {
        std::vector<std::string_view> pieces;
        std::int32_t value;
    } cases[] = {
        {{"-", "\n5"}, -5},
        {{"1", "\n2"}, 0},
        {{"1", "2"}, 12},
        {{"+", " ", "3"}, 3},
        {{"3", " ", ""}, 3},
        {{"3", " ", "4"}, 0},
        {{" ", "12"}, 12},
        {{"-", "12"}, -12},
        {{"12", "34"}, 1234},
        {{"\t", "999999999", "9"}, INT32_MAX},
        {{"-", "999999999", "99"}, INT32_MIN},
    };
    for (const auto& c : cases) {
        NumberReader reader;
        for (const std::string_view piece : c.pieces) reader.feed(piece);
        EXPECT_EQ(reader.value(), c.value) << ::testing::PrintToString(c.pieces);
    }
}

// A text read whole against the same text fed a byte at a time, which
// steps through every byte and never reads two at once.
void expect_whole_as_bytes(std::string_view text) {
    // A buffer of the text's own size, so that a read past it is caught.
    const auto exact = std::make_unique<char[]>(text.size());
    std::memcpy(exact.get(), text.data(), text.size());
    NumberReader whole;
    whole.feed(std::string_view(exact.get(), text.size()));
    NumberReader bytes;
    for (const char c : text) bytes.feed(std::string_view(&c, 1));
    // Both answers are compared because a value of 0 alone could come from a number or from text.
    EXPECT_EQ(whole.is_number(), bytes.is_number()) << '"' << text << '"';
    EXPECT_EQ(whole.value(), bytes.value()) << '"' << text << '"';
}

// Every count of digits the reader takes at once, with a sign or none, and
// at every place of each a byte that is no digit: the bytes beside '0' and
// '9', others that end a number or are not one, and bytes from 0x80 up.
TEST(Numval, EveryDigitCountWithAStrayByteAtEveryPlace) {
    // Up to nine digits the value is below the 32-bit limit, so a digit put in the wrong place
    // changes it. From ten digits on the whole number is clamped, and all twenty exceed 64 bits as
    // well.
    constexpr std::string_view kDigits = "98765432101234567890";
    // The length is given because the list contains a zero byte; taken as a C string it would end
    // after the a, at seven bytes.
    constexpr std::string_view kStrays{"/: .+-a\0\x80\xFF", 10};
    for (std::size_t count = 1; count <= kDigits.size(); ++count) {
        for (const std::string_view sign : {"", "-", "+"}) {
            const std::string text = std::string(sign) + std::string(kDigits.substr(0, count));
            expect_whole_as_bytes(text);
            // Starts behind the sign, so the stray byte replaces a digit and the length of the
            // text stays the same.
            for (std::size_t at = sign.size(); at < text.size(); ++at) {
                for (const char stray : kStrays) {
                    std::string broken = text;
                    broken[at] = stray;
                    expect_whole_as_bytes(broken);
                }
            }
        }
    }
}

// The table that the Java hosts' reading of a typed operand follows too: each
// text read whole and in two pieces cut at every place.
TEST(Numval, SharedOperandTable) {
    const std::vector<OperandCase> cases = load_operand_cases(OSTRAKON_OPERAND_CASES);
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_FALSE(cases.empty());
    for (const OperandCase& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": \"" + c.text + '"');
        NumberReader whole;
        whole.feed(c.text);
        EXPECT_EQ(whole.is_number(), !c.not_a_number);
        EXPECT_EQ(whole.value(), c.value);
        // Holds in one direction only: a clamped value is one of the limits, but 2147483647
        // written out is a limit that was not clamped.
        EXPECT_TRUE(!c.clamped || c.value == INT32_MAX || c.value == INT32_MIN);
        EXPECT_TRUE(!c.not_a_number || !(c.clamped || c.cut));
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            NumberReader pieces;
            pieces.feed(std::string_view(c.text).substr(0, cut));
            pieces.feed(std::string_view(c.text).substr(cut));
            EXPECT_EQ(pieces.value(), c.value) << "cut at " << cut;
        }
    }
}

// Each side of every power of ten, of either sign.
TEST(Decimal, SizesAndDigitsAtEveryPowerOfTen) {
    std::vector<std::int64_t> values = {0, INT64_MAX, INT64_MIN, INT64_MIN + 1};
    // The bound keeps the multiplication in range. The last power inside the loop is 10^17, where
    // power * 10 - 1 gives eighteen nines, and the step after it stops at 10^18.
    for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
        for (const std::int64_t v : {power - 1, power, power + 1, power * 10 - 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (const std::int64_t v : values) {
        EXPECT_EQ(rts_decimal_size(v), std::to_string(v).size()) << v;
        // Zeros inside a run of eight digits, and runs that end at a power.
        char text[20];
        // Twenty bytes just hold the longest text, the minus and nineteen digits of INT64_MIN. The
        // view below is given its length and needs no terminator.
        rts_write_decimal(v, text, rts_decimal_size(v));
        EXPECT_EQ(std::string_view(text, rts_decimal_size(v)), std::to_string(v));
    }
}

TEST(Decimal, WithoutLeadingZeros) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {12, "12"},
        {-7, "-7"},
        {0, "0"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
        {999'999'999'999'999'999, "999999999999999999"},
        {-999'999'999'999'999'999, "-999999999999999999"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        // Room for twenty characters and a guard byte on each side. The text starts at the second
        // byte, so a write one too far either way replaces a #.
        char field[22];
        std::fill(std::begin(field), std::end(field), '#');
        const std::size_t size = rts_decimal_size(c.value);
        rts_write_decimal(c.value, field + 1, size);
        EXPECT_EQ(std::string_view(field + 1, size), c.text);
        // Nothing outside the text's own bytes is written.
        EXPECT_EQ(field[0], '#');
        EXPECT_EQ(field[size + 1], '#');
    }
}

// Each word test against its byte-by-byte meaning, for every byte value at
// every position of a word, beside bytes that would leak a carry or a
// borrow into it if one crossed a byte.
template <class W>
void expect_word_tests_match_bytes() {
    using namespace byte_words;
    const struct {
        const char* name;
        W (*mask)(W);
        bool (*passes)(unsigned);
    } tests[] = {
        {"nonzero", nonzero_bytes<W>, [](unsigned b) { return b != 0; }},
        {"other than <", [](W w) { return bytes_other_than<W>(w, '<'); }, [](unsigned b) { return b != '<'; }},
        {"high", high_bytes<W>, [](unsigned b) { return b >= 0x80; }},
        {"printable ASCII", printable_ascii_bytes<W>, [](unsigned b) { return b >= 0x20 && b < 0x80; }},
    };
    for (const auto& t : tests) {
        // The neighbours lie on both sides of each limit tested: 0x00 and 0x01, 0x1F and 0x20,
        // 0x7F and 0x80. 0x3C is the < itself, and 0xFF has every bit set.
        for (const unsigned neighbour : {0x00u, 0x01u, 0x1Fu, 0x20u, 0x3Cu, 0x7Fu, 0x80u, 0xFFu}) {
            for (std::size_t at = 0; at < sizeof(W); ++at) {
                for (unsigned b = 0; b < 256; ++b) {
                    std::uint8_t bytes[sizeof(W)];
                    std::fill(std::begin(bytes), std::end(bytes), static_cast<std::uint8_t>(neighbour));
                    bytes[at] = static_cast<std::uint8_t>(b);
                    const W mask = t.mask(load<W>(bytes));
                    std::uint8_t mask_bytes[sizeof(W)];
                    // Copying the mask back to bytes makes its position match that of the input
                    // byte without any shifts that depend on byte order.
                    std::memcpy(mask_bytes, &mask, sizeof mask);
                    // The whole byte is compared, so stray lower bits fail as well as a wrong top
                    // bit.
                    ASSERT_EQ(mask_bytes[at], t.passes(b) ? 0x80 : 0x00)
                        << t.name << ", byte " << b << " at " << at << " among " << neighbour;
                    // A word has at least four bytes, so a neighbour is always present and both
                    // kinds of byte must pass.
                    ASSERT_EQ(all(mask), t.passes(b) && t.passes(neighbour)) << t.name;
                }
            }
        }
    }
    // This function answers for the whole word and gives no mask, so it cannot join the table
    // above.
    const auto nonzero_ascii = [](unsigned b) { return b != 0 && b < 0x80; };
    for (const unsigned neighbour : {0x00u, 0x01u, 0x7Fu, 0x80u, 0xFFu}) {
        for (std::size_t at = 0; at < sizeof(W); ++at) {
            for (unsigned b = 0; b < 256; ++b) {
                std::uint8_t bytes[sizeof(W)];
                std::fill(std::begin(bytes), std::end(bytes), static_cast<std::uint8_t>(neighbour));
                bytes[at] = static_cast<std::uint8_t>(b);
                ASSERT_EQ(all_nonzero_ascii(load<W>(bytes)), nonzero_ascii(b) && nonzero_ascii(neighbour))
                    << "byte " << b << " at " << at << " among " << neighbour;
            }
        }
    }
}

TEST(ByteWords, EveryByteIsJudgedAlone) {
    expect_word_tests_match_bytes<std::uint64_t>();
    expect_word_tests_match_bytes<std::uint32_t>();
}

// Only spaces at the end are dropped: a tab stays, and so do spaces before the text. The runs of
// 7, 8 and 16 spaces end the text at different places within a word, and the message row is 22
// characters in a field of 128.
TEST(ByteWords, TrailingSpaces) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {" ", 0},
        {std::string(128, ' '), 0},
        {"a", 1},
        {"ab  ", 2},
        {" a", 2},
        {"a" + std::string(7, ' '), 1},
        {"a" + std::string(8, ' '), 1},
        {"a" + std::string(16, ' '), 1},
        {"Completed successfully" + std::string(106, ' '), 22},
        {std::string(8, 'x') + std::string(8, ' '), 8},
        {"a\t" + std::string(9, ' '), 2},
        {std::string(15, ' ') + "b", 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byte_words::length_without_trailing_spaces(reinterpret_cast<const std::uint8_t*>(c.text.data()),
                                                             c.text.size()),
                  c.length)
            << '"' << c.text << '"';
    }
}

TEST(Characters, DigitTest) {
    // Where char is signed, values from 128 up become negative in the cast, and they must still
    // not count as digits.
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(rts_is_digit(static_cast<char>(c)), c >= '0' && c <= '9') << c;
    }
}

// Index 0 asks for the number of arguments, and the others count from 1. An omitted argument, with
// a null address, has size 0, and so does an index past the last one.
TEST(Linkage, ArgumentInformation) {
    int a = 0;
    char b[7];
    const Arg args[] = {{&a, 4}, {nullptr, 0}, {b, 7}};
    EXPECT_EQ(rts_arg_info(args, 0), 3u);
    EXPECT_EQ(rts_arg_info(args, 1), 4u);
    EXPECT_EQ(rts_arg_info(args, 2), 0u);
    EXPECT_EQ(rts_arg_info(args, 3), 7u);
    EXPECT_EQ(rts_arg_info(args, 4), 0u);
    EXPECT_EQ(rts_arg(args, 4).addr, nullptr);
    EXPECT_EQ(rts_arg(args, 3).addr, b);
}

// The two bodies return different values. If they were identical, a linker that merges equal
// functions could give both one address, and the comparisons below would prove nothing.
std::int32_t first_entry(Args) { return 1; }
std::int32_t second_entry(Args) { return 2; }

constexpr ModuleRow kTable[] = {{"FIRST", first_entry}, {"SECOND", second_entry}};

TEST(Linkage, FindsByNameAndCachesTheBinding) {
    // The first successful lookup fills the binding, and from then on it answers for any name. A
    // binding must therefore be used for one name only.
    ModuleBinding binding;
    const ModuleEntry found = rts_find_module(kTable, "SECOND", binding);
    ASSERT_EQ(found, second_entry);
    EXPECT_EQ(binding.entry, found);
    // A bound name is not looked up again.
    EXPECT_EQ(rts_find_module(kTable, "FIRST", binding), second_entry);

    // A second binding is needed, since the first would answer without looking at the name.
    // Trailing spaces do not count when names are compared.
    ModuleBinding padded;
    EXPECT_EQ(rts_find_module(kTable, "FIRST  ", padded), first_entry);
}

// Case and length both matter, and an empty name matches nothing. The caller gets an entry it can
// call without a null check, and learns of the failure from the return code. Each name has its own
// binding, so no result is carried over to the next.
TEST(Linkage, UnknownNameResolvesToARefusingEntry) {
    for (const char* name : {"NOSUCH", "first", "FIRSTX", ""}) {
        ModuleBinding binding;
        const ModuleEntry entry = rts_find_module(kTable, name, binding);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry({}), kRtsLinkageRefused) << name;
    }
}

TEST(ByteOrder, AccessorsAreExplicit) {
    // Nine bytes let an eight-byte value start at offset 1, so the accessors are also used on
    // addresses that need not be aligned. The zeros at offsets 0 and 5 show that the four-byte
    // store stays within its place.
    unsigned char b[9] = {};
    store_le<std::int32_t>(b + 1, -2);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0xFE);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(load_le<std::int32_t>(b + 1), -2);
    // 400 is 0x0190, so with the highest byte first the four bytes are 00 00 01 90.
    store_be<std::uint32_t>(b, 400);
    EXPECT_EQ(b[2], 0x01);
    EXPECT_EQ(b[3], 0x90);
    store_be<std::uint64_t>(b + 1, 0x0102030405060708ULL);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[8], 8);
    EXPECT_EQ(load_be<std::uint64_t>(b + 1), 0x0102030405060708ULL);
}

}  // namespace
}  // namespace ostrakon
