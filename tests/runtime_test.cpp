#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runtime/byte_order.h"
#include "runtime/linkage.h"
#include "runtime/numbers.h"
#include "runtime/characters.h"

namespace ostrakon {
namespace {

std::int32_t numval(std::string_view text) {
    NumvalArea area;
    area.fill(0xEE);
    rts_numval(text.data(), static_cast<std::uint32_t>(text.size()), area);
    return rts_numval_int32(area);
}

struct NumvalCase {
    const char* text;
    std::int32_t value;
};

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
    };
    for (const auto& c : cases) EXPECT_EQ(numval(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numval, ResultAreaLayout) {
    NumvalArea area;
    area.fill(0xEE);
    rts_numval("-12", 3, area);
    EXPECT_EQ(load_le<std::int64_t>(area.data()), -12);
    EXPECT_EQ(area[8], 1);
    for (std::size_t i = 9; i < area.size(); ++i) EXPECT_EQ(area[i], 0) << i;

    rts_numval("x", 1, area);
    EXPECT_EQ(load_le<std::int64_t>(area.data()), 0);
    EXPECT_EQ(area[8], 0);
}

TEST(Numval, ReadsOnlyTheGivenLength) {
    const char text[] = "12345";
    NumvalArea area;
    rts_numval(text, 2, area);
    EXPECT_EQ(rts_numval_int32(area), 12);
    rts_numval(nullptr, 0, area);
    EXPECT_EQ(rts_numval_int32(area), 0);
}

TEST(Numval, Int64BoundsInTheResultArea) {
    NumvalArea area;
    rts_numval("9223372036854775807", 19, area);
    EXPECT_EQ(load_le<std::int64_t>(area.data()), INT64_MAX);
    rts_numval("9223372036854775808", 19, area);
    EXPECT_EQ(load_le<std::int64_t>(area.data()), INT64_MAX);
    rts_numval("-9223372036854775808", 20, area);
    EXPECT_EQ(load_le<std::int64_t>(area.data()), INT64_MIN);
    rts_numval("-99999999999999999999", 21, area);
    EXPECT_EQ(load_le<std::int64_t>(area.data()), INT64_MIN);
}

TEST(Editing, Operand32) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {12, " 0000000012"},
        {-7, "-0000000007"},
        {0, " 0000000000"},
        {INT32_MAX, " 2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        Operand32Text field;
        rts_edit_int32(c.value, field);
        EXPECT_EQ(std::string(field.begin(), field.end()), c.text);
    }
}

TEST(Editing, Result64) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {42, " 00000000000000000042"},
        {-42, "-00000000000000000042"},
        {0, " 00000000000000000000"},
        {999'999'999'999'999'999, " 00999999999999999999"},
        {INT64_MAX, " 09223372036854775807"},
        {INT64_MIN, "-09223372036854775808"},
    };
    for (const auto& c : cases) {
        Result64Text field;
        rts_edit_int64(c.value, field);
        EXPECT_EQ(std::string(field.begin(), field.end()), c.text);
    }
}

TEST(Characters, MoveCutsAndFillsWithSpaces) {
    char field[6];
    rts_move("AB", 2, field, sizeof field);
    EXPECT_EQ(std::string(field, sizeof field), "AB    ");
    rts_move("ABCDEFGH", 8, field, sizeof field);
    EXPECT_EQ(std::string(field, sizeof field), "ABCDEF");
    rts_move(nullptr, 0, field, sizeof field);
    EXPECT_EQ(std::string(field, sizeof field), "      ");
    char one = 'x';
    rts_move("", 0, &one, 1);
    EXPECT_EQ(one, ' ');
}

TEST(Characters, FieldEqualsPadsTheName) {
    const std::array<char, 4> field = {'A', 'B', ' ', ' '};
    EXPECT_TRUE(rts_field_equals(field, "AB"));
    EXPECT_TRUE(rts_field_equals(field, "AB  "));
    EXPECT_FALSE(rts_field_equals(field, "A"));
    EXPECT_FALSE(rts_field_equals(field, "ab"));
    EXPECT_FALSE(rts_field_equals(field, "ABC"));
    EXPECT_FALSE(rts_field_equals(field, ""));
    const std::array<char, 4> full = {'A', 'B', 'C', 'D'};
    EXPECT_TRUE(rts_field_equals(full, "ABCD"));
    EXPECT_FALSE(rts_field_equals(full, "ABC"));
}

TEST(Characters, DigitTest) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(rts_is_digit(static_cast<char>(c)), c >= '0' && c <= '9') << c;
    }
}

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

TEST(Linkage, FindsByNameAndCachesTheBinding) {
    ModuleBinding binding;
    const ModuleEntry found = rts_find_module("RECKONER", binding);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(binding.entry, found);
    EXPECT_EQ(rts_find_module("RECKONER", binding), found);

    ModuleBinding padded;
    EXPECT_EQ(rts_find_module("RECKONER  ", padded), found);
}

TEST(Linkage, UnknownNameResolvesToARefusingEntry) {
    for (const char* name : {"NOSUCH", "reckoner", "RECKONERX", ""}) {
        ModuleBinding binding;
        const ModuleEntry entry = rts_find_module(name, binding);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry({}), kRtsLinkageRefused) << name;
    }
}

TEST(Linkage, InitIsHarmlessWhenRepeated) {
    EXPECT_EQ(rts_init(), 0);
    EXPECT_EQ(rts_init(), 0);
}

TEST(ByteOrder, AccessorsAreExplicit) {
    unsigned char b[9] = {};
    store_le<std::int32_t>(b + 1, -2);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0xFE);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(load_le<std::int32_t>(b + 1), -2);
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
