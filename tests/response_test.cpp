// The response beside the seven writer calls it stands for: the same bytes,
// and the writer's state left the same, for every operation byte and both of
// the calculator's outcomes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "calc/reckoner.h"
#include "request/response.h"
#include "request/xml2calc.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon {
namespace {

// One set of values feeds both ways of writing, so a difference in the output comes from the
// writing alone.
struct Fields {
    std::int32_t operand_1;
    std::int32_t operand_2;
    std::uint8_t operation;
    std::int64_t result;
    std::int32_t reckoner_code;  // names the message the record holds
};

struct Written {
    std::string bytes;
    xmlchk::WriterState writer;
};

xmlchk::Bytes bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A numeric field as the numeric option expects it: a sign position, then
// the magnitude with leading zeros.
std::string edited(std::int64_t value) {
    // The sign is taken off the text, not the number, because INT64_MIN has no positive
    // counterpart. The result has 21 characters: -30 becomes a minus, eighteen zeros and 30.
    std::string magnitude = std::to_string(value);
    const bool negative = magnitude.front() == '-';
    if (negative) magnitude.erase(0, 1);
    return (negative ? "-" : " ") + std::string(20 - magnitude.size(), '0') + magnitude;
}

// The message field as the calculator leaves it for its code.
std::string message_field(std::int32_t reckoner_code) {
    std::string text(reckoner_code == kReckonerOverflow ? kOverflowMessage : kCompletedMessage);
    // by_response copies the full width of the field out of this string, so without the padding it
    // would read past the end.
    text.resize(kResultMessage.width, ' ');
    return text;
}

// The seven calls from position 0, stopping at the first the writer refuses.
Written by_writer_calls(const Fields& f, std::int32_t return_code) {
    Written w{std::string(kExchangeBufferSize, '\0'), {0, return_code}};
    const xmlchk::Area area{reinterpret_cast<std::uint8_t*>(w.bytes.data()), kExchangeBufferSize};
    const xmlchk::Options numeric{true, false, false};
    const std::string operation(1, static_cast<char>(f.operation));
    // These texts are kept in locals that last through the loop, since bytes_of passes on only a
    // pointer and a size.
    const std::string op1 = edited(f.operand_1), op2 = edited(f.operand_2), result = edited(f.result);
    const std::string message = message_field(f.reckoner_code);
    const struct {
        std::string_view name;
        xmlchk::Bytes item;
        xmlchk::Options options;
    } pieces[] = {
        // clang-format off
        {"RECKONER-INTERFACE", {}, {}},
        {"RI-OPERAND-1", bytes_of(op1), numeric},
        {"RI-OPERAND-2", bytes_of(op2), numeric},
        {"RI-OPERATION", bytes_of(operation), {}},
        {"RI-RESULT", bytes_of(result), numeric},
        {"RI-RESULT-MESSAGE", bytes_of(message), {}},
        {"/RECKONER-INTERFACE", {}, {}},
        // clang-format on
    };
    for (const auto& p : pieces) {
        if (xmlchk::generate(w.writer, bytes_of(p.name), p.item, p.options, area) != xmlchk::Outcome::written) break;
    }
    // The final position is the length of the text, so the unused zero bytes of the buffer stay
    // out of the comparison.
    w.bytes.resize(static_cast<std::size_t>(w.writer.position));
    return w;
}

// The order matters: the record is filled, prepare takes the writer's state and the code, and
// write then puts out the bytes and returns their count. The message text and the code given to
// prepare both come from the same field, so they name the same outcome.
Written by_response(const Fields& f, std::int32_t return_code) {
    request::Response response;
    const RecordView record = response.record();
    set_ri_operand_1(record, f.operand_1);
    set_ri_operand_2(record, f.operand_2);
    set_ri_operation(record, static_cast<char>(f.operation));
    set_ri_result(record, f.result);
    std::memcpy(ri_result_message_bytes(record), message_field(f.reckoner_code).data(), kResultMessage.width);
    Written w{std::string(kExchangeBufferSize, '\0'), {0, return_code}};
    response.prepare(w.writer, f.reckoner_code);
    w.bytes.resize(static_cast<std::size_t>(response.write(w.bytes.data())));
    return w;
}

void expect_same(const Fields& f, std::int32_t return_code) {
    const Written expected = by_writer_calls(f, return_code);
    const Written actual = by_response(f, return_code);
    EXPECT_EQ(actual.bytes, expected.bytes);
    EXPECT_EQ(actual.writer.position, expected.writer.position);
    EXPECT_EQ(actual.writer.return_code, expected.writer.return_code);
}

TEST(Response, EveryOperationByteWithEitherOutcomeAsTheWriterWritesIt) {
    for (const std::int32_t code : {kReckonerCompleted, kReckonerOverflow}) {
        for (unsigned operation = 0; operation < 256; ++operation) {
            SCOPED_TRACE(::testing::Message() << "operation " << operation << ", code " << code);
            // The return code starts at 7, not 0, so that a path that reset it would show.
            expect_same({12, -30, static_cast<std::uint8_t>(operation), 42, code}, 7);
        }
    }
}

TEST(Response, NumbersAtTheirWidestAsTheWriterWritesThem) {
    // Neighbours such as 9 and 10 or 99 and 100 lie on either side of a change in the number of
    // digits.
    const std::int64_t results[] = {0, 9, 10, -99, 999999999999999999, -999999999999999999, INT64_MAX, INT64_MIN};
    const std::int32_t operands[] = {0, 1, -1, 99, 100, INT32_MAX, INT32_MIN};
    for (const std::int64_t result : results) {
        for (const std::int32_t operand : operands) {
            SCOPED_TRACE(::testing::Message() << operand << ' ' << result);
            // Dividing before negating keeps the lowest operand in range: -(INT32_MIN / 3) is
            // 715827882, while -INT32_MIN would overflow.
            expect_same({operand, -(operand / 3), '*', result, kReckonerCompleted}, 0);
        }
    }
}

TEST(Response, ARejectionIsTheRootsStartTag) {
    request::Response response;
    // Neither value is one that a fresh state would hold. The position 99 must be replaced by 20,
    // the length of the tag, and the code 5 must survive.
    xmlchk::WriterState writer{99, 5};
    response.prepare_rejection(writer);
    char out[32];
    // The call to write is evaluated as an argument, so the buffer is filled before the string
    // copies from it.
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(response.write(out))), "<RECKONER-INTERFACE>");
    EXPECT_EQ(writer.position, 20u);
    EXPECT_EQ(writer.return_code, 5);
}

}  // namespace
}  // namespace ostrakon
