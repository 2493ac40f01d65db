/*
 * Exercises the calculator entry point on records built in memory, then the record layout itself
 * and the entry through the module table. The arithmetic test fills the inputs with record_for,
 * calls RECKONER, then reads back the return code, the 64-bit result and the message. The other
 * tests pin down which bytes may change and what a short, absent or null record gives. No record
 * is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "calc/reckoner.h"
#include "message_field.h"
#include "native/module_table.h"

namespace ostrakon {
namespace {

constexpr std::string_view kCompleted = "Completed successfully";
constexpr std::string_view kOverflow = "Numeric overflow occurred";

// One call and what it must give. An overflowing product is reported as 0 with code 16, while an
// operation other than +, - or * gives 0 with code 2, the same code as a completed sum.
struct Case {
    std::int32_t a;
    char op;
    std::int32_t b;
    std::int64_t result;
    std::int32_t code;
};

ReckonerInterface record_for(const Case& c) {
    ReckonerInterface r;
    r.fill(0xA5);  // stale outputs that must not survive
    set_ri_operand_1(r, c.a);
    set_ri_operand_2(r, c.b);
    set_ri_operation(r, c.op);
    return r;
}

TEST(Reckoner, EveryPath) {
    // The products straddle the limit: 999999999 * 1000000001 is 10^18 - 1, eighteen nines, and
    // completes, while 1000000000 * 1000000000 is 10^18 and overflows, although 64 bits could hold
    // it.
    const Case cases[] = {
        {12, '+', 30, 42, 2},
        {INT32_MAX, '+', INT32_MAX, 4'294'967'294LL, 2},
        {INT32_MIN, '+', INT32_MIN, -4'294'967'296LL, 2},
        {INT32_MIN, '-', INT32_MAX, -4'294'967'295LL, 2},
        {5, '-', 7, -2, 2},
        {3, '*', -4, -12, 2},
        {0, '*', 0, 0, 2},
        {999'999'999, '*', 1'000'000'001, 999'999'999'999'999'999LL, 2},
        {-999'999'999, '*', 1'000'000'001, -999'999'999'999'999'999LL, 2},
        {1'000'000'000, '*', 1'000'000'000, 0, 16},
        {-1'000'000'000, '*', 1'000'000'000, 0, 16},
        {1'000'000'000, '*', -1'000'000'000, 0, 16},
        {INT32_MIN, '*', INT32_MIN, 0, 16},
        {INT32_MIN, '*', INT32_MAX, 0, 16},
        {2'000'000'000, '*', 2'000'000'000, 0, 16},
        {6, '/', 3, 0, 2},
        {6, ' ', 3, 0, 2},
        {6, 'a', 3, 0, 2},
        {6, '\0', 3, 0, 2},
        {6, static_cast<char>(0xAB), 3, 0, 2},
        {6, static_cast<char>(0x2B | 0x80), 3, 0, 2},
    };
    for (const Case& c : cases) {
        ReckonerInterface r = record_for(c);
        const ReckonerInterface before = r;
        SCOPED_TRACE(std::to_string(c.a) + " " + c.op + " " + std::to_string(c.b));
        EXPECT_EQ(RECKONER(r.data()), c.code);
        EXPECT_EQ(ri_result(r), c.result);
        EXPECT_EQ(ri_result_message(r), testing::padded_message(c.code == 2 ? kCompleted : kOverflow));
        // The inputs are read, never written.
        EXPECT_TRUE(std::equal(r.begin(), r.begin() + 9, before.begin()));
    }
}

TEST(Reckoner, WritesNothingOutsideItsRecord) {
    // Eight guard bytes lie on each side of the record, so a write just before or just after it
    // changes a 0x5A.
    std::uint8_t storage[kRecordSize + 16];
    std::fill(std::begin(storage), std::end(storage), 0x5A);
    std::uint8_t* record = storage + 8;
    store_le<std::int32_t>(record, 2);
    store_le<std::int32_t>(record + 4, 3);
    record[8] = '*';
    EXPECT_EQ(RECKONER(record), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(storage[i], 0x5A);
    for (std::size_t i = 8 + kRecordSize; i < sizeof storage; ++i) EXPECT_EQ(storage[i], 0x5A);
    EXPECT_EQ(load_le<std::int64_t>(record + 9), 6);
}

TEST(Record, LayoutIsByteExact) {
    ReckonerInterface r{};
    set_ri_operand_1(r, 0x04030201);
    set_ri_operand_2(r, INT32_MIN);
    set_ri_operation(r, '*');
    // In little-endian two's complement -2 is FE followed by seven FF bytes, which fill bytes 9 to
    // 16.
    set_ri_result(r, -2);
    EXPECT_EQ(r[0], 0x01);
    EXPECT_EQ(r[3], 0x04);
    EXPECT_EQ(r[4], 0x00);
    EXPECT_EQ(r[7], 0x80);
    EXPECT_EQ(r[8], '*');
    EXPECT_EQ(r[9], 0xFE);
    for (std::size_t i = 10; i < 17; ++i) EXPECT_EQ(r[i], 0xFF) << i;
    for (std::size_t i = 17; i < kRecordSize; ++i) EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(ri_operand_1(r), 0x04030201);
    EXPECT_EQ(ri_operand_2(r), INT32_MIN);
    EXPECT_EQ(ri_result(r), -2);
}

TEST(Reckoner, ModuleEntryRefusesAShortRecord) {
    ReckonerInterface r = record_for({1, '+', 2, 0, 0});
    const ReckonerInterface before = r;
    // A length one byte short is enough for a refusal, and the record must then stay as it was,
    // its stale outputs included.
    const Arg short_arg[] = {{r.data(), kRecordSize - 1}};
    EXPECT_EQ(reckoner_module(short_arg), kRtsLinkageRefused);
    EXPECT_EQ(reckoner_module({}), kRtsLinkageRefused);
    EXPECT_EQ(r, before);

    ModuleBinding binding;
    const Arg whole[] = {{r.data(), kRecordSize}};
    EXPECT_EQ(find_library_module("RECKONER", binding)(Args{whole}), 2);
    EXPECT_EQ(ri_result(r), 3);
}

TEST(Reckoner, NullRecordIsRefused) { EXPECT_EQ(RECKONER(nullptr), kRtsLinkageRefused); }

}  // namespace
}  // namespace ostrakon
