// The parser's verdict on a request, as the host's native method diagnose
// returns it: the fault, its offset and the element open there in one word,
// and a verdict that agrees with the request module on every document.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "request/diagnosis.h"
#include "request/xml2calc.h"
#include "xml_conformance_cases.h"

namespace ostrakon {
namespace {

std::int64_t diagnose(std::string_view document) {
    // An exact-size copy, so that a sanitizer sees any read past the end.
    const auto copy = std::make_unique<char[]>(document.size());
    document.copy(copy.get(), document.size());
    return diagnose_request(copy.get(), static_cast<std::int32_t>(document.size()));
}

std::int64_t verdict(std::int32_t offset, XmlFault fault, std::int32_t open_offset = 0,
                     std::int32_t open_length = 0) {
    return offset | static_cast<std::int64_t>(fault) << kDiagnosisCodeShift |
           static_cast<std::int64_t>(open_offset) << kDiagnosisOpenOffsetShift |
           static_cast<std::int64_t>(open_length) << kDiagnosisOpenLengthShift;
}

TEST(Diagnosis, TheFaultItsOffsetAndTheElementOpenThere) {
    std::string deep;
    for (int i = 0; i <= kXmlMaxDepth; ++i) deep += "<e>";
    struct Case {
        std::string document;
        std::int64_t verdict;
    };
    const Case cases[] = {
        {"<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1></RECKONER-INTERFACE>", 0},
        {"<a/>", 0},
        {"<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-2></RECKONER-INTERFACE>",
         verdict(38, XmlFault::kMismatchedEndTag, 21, 12)},
        {"", verdict(0, XmlFault::kUnexpectedEnd)},
        {"<outer><inner>", verdict(14, XmlFault::kUnexpectedEnd, 8, 5)},
        // An empty-element tag closes at once: nothing is open after it.
        {"<a/><b/>", verdict(4, XmlFault::kMisplacedContent)},
        {"<!DOCTYPE a><a/>", verdict(0, XmlFault::kDoctypeRefused)},
        {"<a>&nbsp;</a>", verdict(3, XmlFault::kUndeclaredEntity, 1, 1)},
        // Bytes beyond ASCII count as bytes: two for é.
        {"<\xC3\xA9l>\xC3\xA9<x></\xC3\xA9l>", verdict(12, XmlFault::kMismatchedEndTag, 8, 1)},
        {deep, verdict(3 * 256, XmlFault::kTooDeep, 3 * 255 + 1, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(diagnose(c.document), c.verdict) << c.document.substr(0, 80);
}

TEST(Diagnosis, ARequestLongerThanTheBufferIsNotParsed) {
    const std::string longest(kExchangeBufferSize, ' ');
    EXPECT_EQ(diagnose(longest), verdict(static_cast<std::int32_t>(kExchangeBufferSize), XmlFault::kUnexpectedEnd));
    EXPECT_EQ(diagnose(longest + " "), kDiagnosisTooLong);
    EXPECT_EQ(diagnose_request("<a/>", -1), kDiagnosisTooLong);
}

// The verdict names a fault exactly when the request module rejects the
// document, whole or with its DOCTYPE cut out.
TEST(Diagnosis, AgreesWithTheRequestModuleOnEveryConformanceCase) {
    const auto cases = load_conformance_cases(OSTRAKON_XMLTEST_DIR);
    ASSERT_GT(cases.size(), 300u);
    for (const ConformanceCase& c : cases) {
        for (const std::string* document : {&c.document, &c.body}) {
            const auto length = static_cast<std::int32_t>(document->size());
            XmlPullParser parser;
            const bool accepted = read_request(parser, document->data(), length).accepted;
            const std::int64_t found = diagnose(*document);
            EXPECT_EQ(found == 0, accepted) << c.id;
            if (found > 0) {
                EXPECT_LE(found & 0xFFFF, length) << c.id;
                EXPECT_NE(found >> kDiagnosisCodeShift & 0xFF, 0) << c.id;
            }
        }
    }
}

}  // namespace
}  // namespace ostrakon
