#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc/reckoner.h"
#include "native/module_table.h"
#include "operand_cases.h"
#include "request/xml2calc.h"
#include "request_cases.h"
#include "runtime/unicode.h"

namespace ostrakon {
namespace {

using testing::element;
using testing::rejected_response;
using testing::request;
using testing::response;

// One call through the exported entry, on an exact-size heap buffer.
struct Call {
    std::int32_t code;
    std::string response;
    std::string buffer;
};

Call call(const std::string& text, std::int32_t length) {
    const auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
    text.copy(buffer.get(), std::min(text.size(), kExchangeBufferSize));
    const std::int32_t code = XML2CALC(&length, buffer.get());
    EXPECT_GE(length, 0);
    return {code, std::string(buffer.get(), static_cast<std::size_t>(std::max(length, 0))),
            std::string(buffer.get(), kExchangeBufferSize)};
}

Call call(const std::string& text) { return call(text, static_cast<std::int32_t>(text.size())); }

TEST(Xml2calc, ReturnsTheCalculatorsCode) {
    EXPECT_EQ(call(request("2", "*", "3")).code, kReckonerCompleted);
    EXPECT_EQ(call(request("1000000000", "*", "1000000000")).code, kReckonerOverflow);
    // A rejected request still runs the calculator, on what the record holds.
    EXPECT_EQ(call("<R>").code, kReckonerOverflow);
}

TEST(Xml2calc, ResponseOverwritesTheRequestFromTheFirstByte) {
    // A long request: the response is shorter and the rest stays behind it.
    const std::string padding(400, ' ');
    const std::string text = request("1", "+", "2") + padding + "<!--tail-->";
    const Call result = call(text);
    EXPECT_EQ(result.response, response("1", '+', "2", "3"));
    EXPECT_EQ(result.buffer.substr(result.response.size(), text.size() - result.response.size()),
              text.substr(result.response.size()));
}

TEST(Xml2calc, AWholeBufferRequestNeedsNoTerminator) {
    std::string text = request("40", "+", "2");
    text += std::string(kExchangeBufferSize - text.size() - 7, ' ') + "<!---->";
    ASSERT_EQ(text.size(), kExchangeBufferSize);
    EXPECT_EQ(call(text).response, response("40", '+', "2", "42"));
}

TEST(Xml2calc, LengthsTheBufferCannotHoldAreRejected) {
    const std::string text = request("6", "*", "7");
    EXPECT_EQ(call(text).response, response("6", '*', "7", "42"));
    for (const std::int32_t length : {static_cast<std::int32_t>(kExchangeBufferSize + 1), INT32_MAX, -1, INT32_MIN}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(call(text, length).response, rejected_response());
    }
}

// A length one past the buffer is rejected unread, even where the byte
// after the buffer would end a well-formed request.
TEST(Xml2calc, ALengthOnePastTheBufferIsRejectedUnread) {
    std::string text = request("6", "*", "7");
    text.resize(kExchangeBufferSize + 1, ' ');
    std::string buffer = text;
    auto length = static_cast<std::int32_t>(text.size());
    XML2CALC(&length, buffer.data());
    EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), rejected_response());
}

// Only text directly inside an input element counts: none after its end tag.
TEST(Xml2calc, TextAfterAnInputElementCountsForNone) {
    const std::string text = request(element("RI-OPERAND-1", "1") + "2" + element("RI-OPERAND-2", "3") + "4" +
                                     element("RI-OPERATION", "+") + "5");
    EXPECT_EQ(call(text).response, response("1", '+', "3", "4"));
}

// An input given twice in one request takes the later text.
TEST(Xml2calc, TheLastOccurrenceOfAnInputCounts) {
    const std::string text =
        request(element("RI-OPERAND-1", "1") + element("RI-OPERATION", "+") + element("RI-OPERAND-2", "2") +
                element("RI-OPERAND-1", "7") + element("RI-OPERATION", "-") + element("RI-OPERAND-2", "3"));
    EXPECT_EQ(call(text).response, response("7", '-', "3", "4"));
}

// An element whose name is near an input's, differing anywhere, is read as
// no input: after the three inputs it changes nothing.
TEST(Xml2calc, NamesNearAnInputsAreNone) {
    for (const char* near : {"RI-OPERAND-3", "RI-OPERAXD-1", "RI-OPERAND-12", "RI-OPERAND-", "XI-OPERAND-1",
                             "RI-OPERAND_2", "RI-OPERATIOX", "RI-OPERATIONS", "ri-operand-1", "RI-RESULT"}) {
        SCOPED_TRACE(near);
        const std::string text = request(element("RI-OPERAND-1", "1") + element("RI-OPERAND-2", "2") +
                                         element("RI-OPERATION", "+") + element(near, "9"));
        EXPECT_EQ(call(text).response, response("1", '+', "2", "3"));
    }
}

TEST(Xml2calc, NullArgumentsAreRefused) {
    std::int32_t length = 0;
    char byte = 0;
    EXPECT_EQ(XML2CALC(nullptr, &byte), kRtsLinkageRefused);
    EXPECT_EQ(XML2CALC(&length, nullptr), kRtsLinkageRefused);
}

TEST(Xml2calc, FoundByNameThroughTheLinkage) {
    ModuleBinding binding;
    const ModuleEntry entry = find_library_module("XML2CALC", binding);
    const std::string text = request("9", "-", "10");
    auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
    text.copy(buffer.get(), text.size());
    auto length = static_cast<std::int32_t>(text.size());
    const Arg args[] = {{&length, 4}, {buffer.get(), kExchangeBufferSize}};
    EXPECT_EQ(entry(Args{args}), kReckonerCompleted);
    EXPECT_EQ(std::string(buffer.get(), static_cast<std::size_t>(length)), response("9", '-', "10", "-1"));

    const Arg short_buffer[] = {{&length, 4}, {buffer.get(), kExchangeBufferSize - 1}};
    EXPECT_EQ(entry(Args{short_buffer}), kRtsLinkageRefused);
}

// The operand table through the exported entry, as either operand: a text
// XML allows comes back as the table's value; one with a character XML
// forbids is rejected.
TEST(Xml2calc, TheOperandTableAsEitherOperand) {
    const std::vector<OperandCase> cases = load_operand_cases(OSTRAKON_OPERAND_CASES);
    ASSERT_FALSE(cases.empty());
    for (const OperandCase& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": \"" + c.text + '"');
        std::string content;
        bool forbidden = false;
        for (const char ch : c.text) {
            content += ch == '&' ? "&amp;" : ch == '<' ? "&lt;" : std::string(1, ch);
            forbidden |= static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r';
        }
        const std::string value = std::to_string(c.value);
        const std::string sum = std::to_string(std::int64_t{c.value} + 1);
        // An element without text changes nothing, so the operand is set to 0 first.
        const std::string operand_1 = element("RI-OPERAND-1", "0") + element("RI-OPERAND-1", content);
        const std::string operand_2 = element("RI-OPERAND-2", "0") + element("RI-OPERAND-2", content);
        const std::string plus = element("RI-OPERATION", "+");
        EXPECT_EQ(call(request(operand_1 + element("RI-OPERAND-2", "1") + plus)).response,
                  forbidden ? rejected_response() : response(value, '+', "1", sum));
        EXPECT_EQ(call(request(element("RI-OPERAND-1", "1") + operand_2 + plus)).response,
                  forbidden ? rejected_response() : response("1", '+', value, sum));
    }
}

// The core on a state of the test's own.
std::string answer(LibraryState& state, const std::string& text) {
    XmlPullParser parser;
    const auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
    text.copy(buffer.get(), text.size());
    auto length = static_cast<std::int32_t>(text.size());
    xml2calc(state, parser, length, buffer.get());
    return {buffer.get(), static_cast<std::size_t>(std::max(length, 0))};
}

TEST(Xml2calcCore, TheSequenceOnAFreshStateGivesTheSameAnswers) {
    LibraryState state;
    for (const auto& c : testing::request_sequence()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answer(state, c.request), c.response);
    }
}

TEST(Xml2calcCore, StatesAreIndependent) {
    LibraryState first, second;
    EXPECT_EQ(answer(first, request("4", "*", "5")), response("4", '*', "5", "20"));
    // An omitted element keeps the value of this state's previous request only.
    EXPECT_EQ(answer(second, request(testing::element("RI-OPERATION", "+"))), response("0", '+', "0", "0"));
    EXPECT_EQ(answer(first, request(testing::element("RI-OPERATION", "+"))), response("4", '+', "5", "9"));
}

// A parse that stops inside an element leaves nothing open for the next
// request: content can only follow that request's own start tags.
TEST(Xml2calcCore, AnElementLeftOpenTakesNoTextFromTheNextRequest) {
    LibraryState state;
    EXPECT_EQ(answer(state, "<R><RI-OPERAND-1>3"), rejected_response());
    EXPECT_EQ(state.inputs.operand_1, 3);
    // White space before the root would read as 0 in the open operand.
    EXPECT_EQ(answer(state, " \n <R/>"), response("3", ' ', "0", "0"));
    EXPECT_EQ(answer(state, "<R><X>"), rejected_response());
    answer(state, "<R><RI-OPERATION>-");
    EXPECT_EQ(answer(state, "\n<R/>\n"), response("3", '-', "0", "3"));
    EXPECT_EQ(answer(state, "<R>7</R>"), response("3", '-', "0", "3"));
}

TEST(Xml2calcCore, TheWritersPositionIsPartOfTheState) {
    LibraryState state;
    answer(state, request("1", "+", "2"));
    EXPECT_EQ(state.writer.position, response("1", '+', "2", "3").size());
    // The message went through the multi-byte check.
    EXPECT_EQ(state.writer.return_code, 1);
    answer(state, "<R>");
    EXPECT_EQ(state.writer.position, rejected_response().size());
}

// Two requests settled one after the other and written in the other order,
// as two threads may: each response is its own record's, and the writer's
// state is the one the later-settled request leaves.
TEST(Xml2calcCore, ResponsesWrittenAfterALaterSettleAreTheirOwn) {
    LibraryState state;
    XmlPullParser parser;
    std::string first_text = request("7", "*", "6");
    std::string second_text = "<R><RI-OPERAND-2>-5</RI-OPERAND-2>";
    const RequestFields first = read_request(parser, first_text.data(), static_cast<std::int32_t>(first_text.size()));
    const RequestFields second =
        read_request(parser, second_text.data(), static_cast<std::int32_t>(second_text.size()));
    request::Response first_response, second_response;
    EXPECT_EQ(settle_request(state, first, first_response), kReckonerCompleted);
    EXPECT_EQ(settle_request(state, second, second_response), kReckonerCompleted);
    const auto buffer = std::make_unique<char[]>(kExchangeBufferSize);
    const std::uint64_t second_length = second_response.write(buffer.get());
    EXPECT_EQ(std::string(buffer.get(), static_cast<std::size_t>(second_length)), rejected_response());
    const std::uint64_t first_length = first_response.write(buffer.get());
    EXPECT_EQ(std::string(buffer.get(), static_cast<std::size_t>(first_length)), response("7", '*', "6", "42"));
    EXPECT_EQ(state.writer.position, rejected_response().size());
    EXPECT_EQ(state.inputs.operand_2, -5);
}

// The settling step leaves the writer as the seven writer calls would: a
// module entry's call after it writes at the response's end and returns the
// return-code word that the message's check left; a rejected request leaves
// the word as the earlier call left it.
TEST(Xml2calcCore, TheWriterIsLeftAsTheResponsesCallsLeaveIt) {
    LibraryState state;
    const std::string refused = "\xC3\x28";
    std::uint8_t area[64];
    const auto refused_generate = [&] {
        const xmlchk::Bytes name{reinterpret_cast<const std::uint8_t*>("X"), 1};
        const xmlchk::Bytes item{reinterpret_cast<const std::uint8_t*>(refused.data()), refused.size()};
        return xmlchk::generate(state.writer, name, item, {}, {area, sizeof area});
    };
    EXPECT_EQ(refused_generate(), xmlchk::Outcome::multibyte_refused);
    EXPECT_EQ(state.writer.return_code, kRtsMbcsRefused);
    answer(state, "<R>");
    EXPECT_EQ(state.writer.return_code, kRtsMbcsRefused);
    EXPECT_EQ(state.writer.position, rejected_response().size());
    answer(state, request("1", "+", "1"));
    EXPECT_EQ(state.writer.return_code, 1);
    const xmlchk::Bytes tag{reinterpret_cast<const std::uint8_t*>("Y"), 1};
    std::uint8_t wide[512];
    EXPECT_EQ(xmlchk::generate(state.writer, tag, {}, {}, {wide, sizeof wide}), xmlchk::Outcome::written);
    EXPECT_EQ(state.writer.position, response("1", '+', "1", "2").size() + 3);
}

}  // namespace
}  // namespace ostrakon
