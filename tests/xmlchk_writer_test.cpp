#include <gtest/gtest.h>

#include <climits>
#include <span>
#include <string>

#include "message_field.h"
#include "xmlchk_caller.h"
#include "preparation.h"
#include "xmlwriter/xmlchk.h"
#include "runtime/unicode.h"

namespace ostrakon {
namespace {

using testing::call;
using testing::Document;
using testing::ExactBytes;
using testing::padded_message;
using testing::reset_writer;
using testing::SingleByteWriter;

constexpr std::uint32_t kExchangeBuffer = OSTRAKON_EXCHANGE_BUFFER_SIZE;
constexpr std::uint8_t kNumericAsIs = kXmlchkNumeric + kXmlchkAsIs;

struct ResponseCase {
    std::int32_t operand_1;
    std::int32_t operand_2;
    char operation;
    std::int64_t result;
    std::string_view message;
    std::string_view document;
};

// A numeric field as the numeric option expects it: a sign position ("-"
// or a space), then the magnitude in `digits` digits with leading zeros.
std::string edited(std::int64_t value, std::size_t digits) {
    std::string magnitude = std::to_string(value);
    const bool negative = magnitude.front() == '-';
    if (negative) magnitude.erase(0, 1);
    return (negative ? "-" : " ") + std::string(digits - magnitude.size(), '0') + magnitude;
}

// Seven calls that make a whole response, numeric fields edited, stopping
// at the first failure.
void write_response(SingleByteWriter& w, const ResponseCase& c) {
    const std::string op1 = edited(c.operand_1, 10);
    const std::string op2 = edited(c.operand_2, 10);
    const std::string result = edited(c.result, 20);
    const std::string message = padded_message(c.message);
    const std::string operation(1, c.operation);
    reset_writer();
    w.tag("RECKONER-INTERFACE");
    w.element("RI-OPERAND-1", {op1.data(), op1.size()}, kXmlchkNumeric);
    w.element("RI-OPERAND-2", {op2.data(), op2.size()}, kXmlchkNumeric);
    w.element("RI-OPERATION", operation, 0);
    w.element("RI-RESULT", {result.data(), result.size()}, kXmlchkNumeric);
    w.element("RI-RESULT-MESSAGE", message, 0);
    w.tag("/RECKONER-INTERFACE");
}

TEST(XmlchkResponse, WholeResponsesByteForByte) {
    const ResponseCase cases[] = {
        {12, 30, '+', 42, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
         "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {5, 12, '-', -7, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>5</RI-OPERAND-1><RI-OPERAND-2>12</RI-OPERAND-2>"
         "<RI-OPERATION>-</RI-OPERATION><RI-RESULT>-7</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {0, 25, '*', 0, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>0</RI-OPERAND-1><RI-OPERAND-2>25</RI-OPERAND-2>"
         "<RI-OPERATION>*</RI-OPERATION><RI-RESULT>0</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {2000000000, 2000000000, '*', 0, "Numeric overflow occurred",
         "<RECKONER-INTERFACE><RI-OPERAND-1>2000000000</RI-OPERAND-1><RI-OPERAND-2>2000000000</RI-OPERAND-2>"
         "<RI-OPERATION>*</RI-OPERATION><RI-RESULT>0</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Numeric overflow occurred</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {INT32_MIN, -7, '*', 999999999999999999, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>-2147483648</RI-OPERAND-1><RI-OPERAND-2>-7</RI-OPERAND-2>"
         "<RI-OPERATION>*</RI-OPERATION><RI-RESULT>999999999999999999</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {1, 2, '&', 0, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>1</RI-OPERAND-1><RI-OPERAND-2>2</RI-OPERAND-2>"
         "<RI-OPERATION>&amp;</RI-OPERATION><RI-RESULT>0</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {1, 2, ' ', 0, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>1</RI-OPERAND-1><RI-OPERAND-2>2</RI-OPERAND-2>"
         "<RI-OPERATION> </RI-OPERATION><RI-RESULT>0</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {1, 2, '\t', 0, "Completed successfully",
         "<RECKONER-INTERFACE><RI-OPERAND-1>1</RI-OPERAND-1><RI-OPERAND-2>2</RI-OPERAND-2>"
         "<hex.RI-OPERATION>09</hex.RI-OPERATION><RI-RESULT>0</RI-RESULT>"
         "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
    };
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(c.document);
        SingleByteWriter w(kExchangeBuffer);
        write_response(w, c);
        EXPECT_EQ(w.doc().status(), 0);
        EXPECT_EQ(w.doc().count(), c.document.size());
        EXPECT_EQ(w.text(), c.document);
        EXPECT_TRUE(w.doc().untouched_from(c.document.size()));
    }
}

TEST(XmlchkResponse, ResponseLengthsAsDocumented) {
    SingleByteWriter w(kExchangeBuffer);
    write_response(w, {12, 30, '+', 42, "Completed successfully", ""});
    EXPECT_EQ(w.doc().count(), 219u);
    write_response(w, {2000000000, 2000000000, '*', 0, "Numeric overflow occurred", ""});
    EXPECT_EQ(w.doc().count(), 237u);
}

TEST(XmlchkProtocol, EachCallReportsTheCountAfterItsPiece) {
    SingleByteWriter w(kExchangeBuffer);
    reset_writer();
    w.tag("RECKONER-INTERFACE");
    EXPECT_EQ(w.doc().count(), 20u);
    w.element("RI-OPERAND-1", " 0000000012", kXmlchkNumeric);
    EXPECT_EQ(w.doc().count(), 20u + 14 + 2 + 15);
    w.tag("/RECKONER-INTERFACE");
    EXPECT_EQ(w.doc().count(), 51u + 21);
}

TEST(XmlchkProtocol, DocumentsWithoutResetFollowOneAnother) {
    SingleByteWriter w(kExchangeBuffer);
    reset_writer();
    w.tag("A");
    w.element("B", "x");
    w.tag("/A");
    const std::string first = "<A><B>x</B></A>";
    ASSERT_EQ(w.text(), first);
    w.tag("A");
    w.element("B", "y");
    w.tag("/A");
    EXPECT_EQ(w.doc().count(), 2 * first.size());
    EXPECT_EQ(w.text(), first + "<A><B>y</B></A>");

    // A reset starts the next document over the first.
    reset_writer();
    w.tag("C");
    EXPECT_EQ(w.doc().count(), 3u);
    EXPECT_EQ(w.doc().prefix(6), "<C><B>");
}

struct PieceCase {
    const char* name;
    const char* item;  // nullptr: a lone tag
    std::uint8_t flags;
    std::string_view piece;
};

std::string write_piece(SingleByteWriter& w, const PieceCase& c) {
    if (c.item == nullptr) {
        w.tag(c.name);
    } else {
        w.element(c.name, c.item, c.flags);
    }
    return w.text();
}

// Each piece written alone after a reset, with the count it leaves.
void expect_pieces(std::span<const PieceCase> cases) {
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " / " << (c.item == nullptr ? "(none)" : c.item));
        SingleByteWriter w(kExchangeBuffer);
        reset_writer();
        EXPECT_EQ(write_piece(w, c), c.piece);
        EXPECT_EQ(w.doc().count(), c.piece.size());
    }
}

TEST(XmlchkTags, NamesPrefixesAndMarkers) {
    const PieceCase cases[] = {
        {"RECKONER-INTERFACE", nullptr, 0, "<RECKONER-INTERFACE>"},
        {"/RECKONER-INTERFACE", nullptr, 0, "</RECKONER-INTERFACE>"},
        {"RI-OPERAND-1", "x", 0, "<RI-OPERAND-1>x</RI-OPERAND-1>"},
        {"1ABC", "x", 0, "<_1ABC>x</_1ABC>"},
        {"1ABC", nullptr, 0, "<_1ABC>"},
        {"/1ABC", nullptr, 0, "</_1ABC>"},
        {"/9LIST", nullptr, 0, "</_9LIST>"},
        {"9", "x", 0, "<_9>x</_9>"},
        {"_A", "x", 0, "<_A>x</_A>"},
        {"A1", "x", 0, "<A1>x</A1>"},
        {"lower", "x", 0, "<lower>x</lower>"},
        {"NAME  ", "x", 0, "<NAME  >x</NAME  >"},
        {"X", "\x01", 0, "<hex.X>01</hex.X>"},
        {"1ABC", "\x01", 0, "<hex._1ABC>01</hex._1ABC>"},
        {"/X", nullptr, 0, "</X>"},
        {"/", nullptr, 0, "</>"},
        {"/A", nullptr, 0, "</A>"},
        {"//1", nullptr, 0, "<//1>"},
        {"", nullptr, 0, "<>"},
        // A name with "/" and a data item: start tag as a lone tag would
        // write it, then the content, then an end tag.
        {"/X", "y", 0, "</X>y<//X>"},
        {"/1", "y", 0, "</_1>y<//_1>"},
    };
    expect_pieces(cases);
}

TEST(XmlchkTags, DigitNameOpenedAndClosedWithMatchingPrefix) {
    SingleByteWriter w(kExchangeBuffer);
    reset_writer();
    w.tag("1ABC");
    w.element("2", "x");
    w.tag("/1ABC");
    EXPECT_EQ(w.text(), "<_1ABC><_2>x</_2></_1ABC>");
}

TEST(XmlchkContent, CharacterContent) {
    const PieceCase cases[] = {
        {"X", "    ", 0, "<X> </X>"},
        {"X", "    ", kXmlchkLeadingSpace, "<X> </X>"},
        {"X", " ", 0, "<X> </X>"},
        {"X", "  ab  ", 0, "<X>  ab</X>"},
        {"X", "  ab  ", kXmlchkLeadingSpace, "<X>ab  </X>"},
        {"X", "a b", 0, "<X>a b</X>"},
        {"X", "a&b<c>d\"e'f", 0, "<X>a&amp;b&lt;c&gt;d&quot;e&apos;f</X>"},
        {"X", "a&b  ", 0, "<X>a&amp;b</X>"},
        {"X", "  <a", kXmlchkLeadingSpace, "<X>&lt;a</X>"},
        {"X", "<", 0, "<X>&lt;</X>"},
        {"X", "ab>cdef", 0, "<X>ab&gt;cdef</X>"},
        {"X", "x<y>>z", 0, "<X>x&lt;y&gt;&gt;z</X>"},
        {"X", "'\"", 0, "<X>&apos;&quot;</X>"},
        {"X",
         "A\x01"
         "B  ",
         0, "<hex.X>4101422020</hex.X>"},
        {"X", "  A\x1F", kXmlchkLeadingSpace, "<hex.X>2020411F</hex.X>"},
        {"X", "A\tB", 0, "<hex.X>410942</hex.X>"},
        {"X", "A\nB", 0, "<hex.X>410A42</hex.X>"},
        {"X", "\r", 0, "<hex.X>0D</hex.X>"},
        {"X", "&\x01", 0, "<hex.X>2601</hex.X>"},
        {"X", "\x7F\x80\xFF", 0, "<X>\x7F\x80\xFF</X>"},
        {"X", "caf\xC3\xA9 ", 0, "<X>caf\xC3\xA9</X>"},
        {"X", "ab\x10\xFF", 0,
         "<hex.X>6162"
         "10FF</hex.X>"},
        // Padding of several words, runs and names beyond the short copies.
        {"X", "a b                    ", 0, "<X>a b</X>"},
        {"X", "abcdefghijklmnopqrstuvwxyz0123456789 ", 0, "<X>abcdefghijklmnopqrstuvwxyz0123456789</X>"},
        {"AN-ELEMENT-NAME-OF-THIRTY-THREE-B", "abcdefghijklmnop                ", 0,
         "<AN-ELEMENT-NAME-OF-THIRTY-THREE-B>abcdefghijklmnop</AN-ELEMENT-NAME-OF-THIRTY-THREE-B>"},
    };
    expect_pieces(cases);
}

// Hex digits go out in batches: an item at a batch's end and beyond it.
TEST(XmlchkContent, HexFormOfLongItems) {
    for (const std::size_t length : {31, 32, 33, 100}) {
        SCOPED_TRACE(length);
        const std::string item = "\x01" + std::string(length - 1, 'a');
        SingleByteWriter w(kExchangeBuffer);
        reset_writer();
        w.element("X", item);
        std::string digits = "01";
        for (std::size_t i = 1; i < length; ++i) digits += "61";
        EXPECT_EQ(w.text(), "<hex.X>" + digits + "</hex.X>");
    }
}

TEST(XmlchkContent, NulByteIsAControlByte) {
    SingleByteWriter w(kExchangeBuffer);
    reset_writer();
    w.element("X", std::string_view("a\0", 2));
    EXPECT_EQ(w.text(), "<hex.X>6100</hex.X>");
}

TEST(XmlchkContent, NumericEditing) {
    const std::uint8_t n = kXmlchkNumeric;
    const PieceCase cases[] = {
        {"X", " 0000000012", n, "<X>12</X>"},
        {"X", "-0000000030", n, "<X>-30</X>"},
        {"X", " 0000.50", n, "<X>0.50</X>"},
        {"X", "-0000.05", n, "<X>-0.05</X>"},
        {"X", "12345", n, "<X>12345</X>"},
        {"X", "00012", n, "<X>12</X>"},
        {"X", " 0000000000", n, "<X>0</X>"},
        {"X", "-0000000000", n, "<X>-0</X>"},
        {"X", " 00000000000000000000", n, "<X>0</X>"},
        {"X", " .5", n, "<X>.5</X>"},
        {"X", " 0012.3400", n, "<X>12.3400</X>"},
        {"X", " 12 ", n, "<X>12 </X>"},
        {"X", "+0000000012", n, "<X>+0000000012</X>"},
        {"X", " ", n, "<X>0</X>"},
        {"X", "-", n, "<X>-0</X>"},
        {"X", "0", n, "<X>0</X>"},
        {"X", "7", n, "<X>7</X>"},
        // Numeric text gets no escapes, no hex form and no trimming.
        {"X", " <&>", n, "<X><&></X>"},
        {"X", " 0\x01", n, "<X>0\x01</X>"},
        {"X", "  5", n, "<X> 5</X>"},
        // One "0" stays before any non-digit, not only a decimal point.
        {"X", " 0 ", n, "<X>0 </X>"},
        {"X", "-00x", n, "<X>-0x</X>"},
        {"X", "000 ", n, "<X>0 </X>"},
        {"X", " 0012", kNumericAsIs, "<X> 0012</X>"},
        {"X", " 0000000012", kNumericAsIs, "<X> 0000000012</X>"},
    };
    expect_pieces(cases);
}

TEST(XmlchkContent, OptionFlagsDecoded) {
    // One item that every kind of preparation writes differently.
    struct FlagCase {
        std::uint8_t flags;
        std::string_view content;
    };
    const FlagCase cases[] = {
        {0, "  007"},      // character content, trailing spaces trimmed
        {1, " 007  "},     // numeric editing: the sign position dropped
        {2, "  007"},      // as-is alone has no effect
        {3, "  007  "},    // as-is and numeric: unchanged
        {4, "  007  "},    // 2 + 2: as-is and numeric
        {16, "007  "},     // leading spaces trimmed
        {17, " 007  "},    // the leading-space option does nothing to numeric text
        {18, "007  "},     // leading-space; as-is without numeric does nothing
        {19, "  007  "},   // 16 + 2 + 1: leading-space, as-is and numeric
        {32, "  007  "},   // 16 + 16: leading-space, as-is and numeric
        {255, "  007  "},  // every option at once
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        SingleByteWriter w(kExchangeBuffer);
        reset_writer();
        w.element("X", "  007  ", c.flags);
        EXPECT_EQ(w.text(), "<X>" + std::string(c.content) + "</X>");
    }
}

TEST(XmlchkContent, ItemOfLengthZeroIsAnEmptyElement) {
    for (const int flags : {0, 1, 3, 16}) {
        SCOPED_TRACE(flags);
        SingleByteWriter w(kExchangeBuffer);
        reset_writer();
        w.element("X", "", static_cast<std::uint8_t>(flags));
        EXPECT_EQ(w.text(), "<X></X>");
        EXPECT_EQ(w.doc().count(), 7u);
    }
}

// Each piece, written after a 3-character start tag, into an area that ends
// exactly where the piece ends, and into one a character shorter.
TEST(XmlchkFitTest, EveryKindOfPieceFitsExactlyAndNotOneLess) {
    const PieceCase cases[] = {
        {"ABC", nullptr, 0, "<ABC>"},
        {"1ABC", nullptr, 0, "<_1ABC>"},
        {"/1ABC", nullptr, 0, "</_1ABC>"},
        {"/ABC", nullptr, 0, "</ABC>"},
        {"AB", "xy", 0, "<AB>xy</AB>"},
        {"1B", "xy", 0, "<_1B>xy</_1B>"},
        {"/1", "xy", 0, "</_1>xy<//_1>"},
        {"AB", "x  ", 0, "<AB>x</AB>"},
        {"AB", "a&b'c", 0, "<AB>a&amp;b&apos;c</AB>"},
        {"AB", "-0000000030", kXmlchkNumeric, "<AB>-30</AB>"},
        {"AB", "-000", kXmlchkNumeric, "<AB>-0</AB>"},
        {"AB", "-0000000030", kNumericAsIs, "<AB>-0000000030</AB>"},
        {"AB", "x\x01  ", 0,
         "<hex.AB>7801"
         "2020</hex.AB>"},
        {"1B", "&\x01", 0, "<hex._1B>2601</hex._1B>"},
        {"AB", "", 0, "<AB></AB>"},
    };
    const std::string opening = "<R>";
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.piece);
        const std::size_t end = opening.size() + c.piece.size();

        SingleByteWriter fits(end);
        reset_writer();
        fits.tag("R");
        EXPECT_EQ(write_piece(fits, c), opening + std::string(c.piece));
        EXPECT_EQ(fits.doc().status(), 0);

        SingleByteWriter short_by_one(end - 1);
        reset_writer();
        short_by_one.tag("R");
        write_piece(short_by_one, c);
        EXPECT_EQ(short_by_one.doc().status(), kXmlchkNoRoom);
        EXPECT_EQ(short_by_one.doc().count(), opening.size());
        EXPECT_TRUE(short_by_one.doc().untouched_from(opening.size()));
    }
}

TEST(XmlchkFitTest, StatusCodeBytesAndWhatFollowsAFailure) {
    SingleByteWriter w(20);
    reset_writer();
    w.tag("ROOT");
    w.element("ELEMENT", "too long for the area");
    EXPECT_EQ(w.doc().status_bytes(), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x01, 0x90}));
    EXPECT_EQ(w.doc().count(), 6u);

    // A smaller piece goes at the unchanged position; the status stays.
    w.element("E", "fits");
    EXPECT_EQ(w.text(), "<ROOT><E>fits</E>");
    EXPECT_EQ(w.doc().status(), kXmlchkNoRoom);

    reset_writer();
    EXPECT_EQ(w.doc().status(), kXmlchkNoRoom);
    w.tag("ROOT");
    EXPECT_EQ(w.doc().count(), 6u);
    EXPECT_EQ(w.doc().status(), kXmlchkNoRoom);
}

TEST(XmlchkFitTest, PositionBeyondASmallerAreaFailsWithoutWriting) {
    SingleByteWriter big(100);
    reset_writer();
    big.tag("0123456789");
    ASSERT_EQ(big.doc().count(), 13u);
    SingleByteWriter small(8);
    small.tag("A");
    EXPECT_EQ(small.doc().status(), kXmlchkNoRoom);
    EXPECT_EQ(small.doc().count(), 13u);
    EXPECT_TRUE(small.doc().untouched_from(0));
}

TEST(XmlchkFitTest, OutputAreaNotPassedFailsEveryPiece) {
    Document doc(0);
    const ExactBytes name("A");
    const ExactBytes item("x");
    reset_writer();
    call("XMLCHK_GENERATE", {name.arg(), {}, {}, doc.count_arg(), doc.flags_arg(), doc.status_arg()});
    EXPECT_EQ(doc.status(), kXmlchkNoRoom);
    doc = Document(0);
    call("XMLCHK_GENERATE", {name.arg(), item.arg(), {}, doc.count_arg(), doc.flags_arg(), doc.status_arg()});
    EXPECT_EQ(doc.status(), kXmlchkNoRoom);
    EXPECT_EQ(doc.count(), 0u);
}

TEST(XmlchkProtocol, MissingArgumentsAreNeverTouched) {
    const ExactBytes name("A");
    Document doc(16);
    reset_writer();
    // No output count, flags or status: the tag is written, nothing else.
    call("XMLCHK_GENERATE", {name.arg(), {}, doc.area_arg()});
    EXPECT_EQ(doc.prefix(3), "<A>");
    // Without the flags the item is character content.
    const ExactBytes item("  7  ");
    call("XMLCHK_GENERATE", {name.arg(), item.arg(), doc.area_arg(), doc.count_arg()});
    EXPECT_EQ(doc.count(), 3u + 10);
    EXPECT_EQ(doc.prefix(13), "<A><A>  7</A>");
    // No arguments at all: a lone tag of an empty name into no area.
    call("XMLCHK_GENERATE", {});
    EXPECT_EQ(doc.count(), 13u);
}

TEST(XmlchkProtocol, ShortCountAndStatusArgumentsAreLeftAlone) {
    const ExactBytes name("ELEMENT");
    std::array<std::uint8_t, 7> short_count{};
    std::array<std::uint8_t, 3> short_status{};
    reset_writer();
    call("XMLCHK_GENERATE", {name.arg(), {}, {}, {short_count.data(), 7}, {}, {short_status.data(), 3}});
    EXPECT_EQ(short_count, (std::array<std::uint8_t, 7>{}));
    EXPECT_EQ(short_status, (std::array<std::uint8_t, 3>{}));
}

TEST(XmlchkMultiByte, RefusalIsStatus500AndTheReturnCodeWord) {
    SingleByteWriter w(64);
    reset_writer();
    w.tag("R");
    // A lead byte that the next byte does not continue.
    EXPECT_EQ(w.element("X", "ab\xC3(cd"), kRtsMbcsRefused);
    EXPECT_EQ(w.doc().status_bytes(), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x01, 0xF4}));
    EXPECT_EQ(w.doc().count(), 3u);
    EXPECT_TRUE(w.doc().untouched_from(3));

    // Calls that offer nothing keep the refusal as their result.
    EXPECT_EQ(w.tag("A"), kRtsMbcsRefused);
    EXPECT_EQ(w.element("X", "\xFF"), kRtsMbcsRefused);
    EXPECT_EQ(w.element("X", "\xFF\xC3", kXmlchkNumeric), kRtsMbcsRefused);
    EXPECT_EQ(w.element("X", "", 0), kRtsMbcsRefused);
    EXPECT_EQ(reset_writer(), kRtsMbcsRefused);
    EXPECT_EQ(call("XMLCHK", {}), kRtsMbcsRefused);
    EXPECT_EQ(w.doc().status(), kXmlchkMultiByteRefused);

    // The latest position offered sets the word: "\xC3" starts a 2-byte
    // character, "b" is ASCII.
    EXPECT_EQ(w.element("X", "caf\xC3\xA9"), 2);
    EXPECT_EQ(w.element("X", "ab"), 1);
    // Past a run of ASCII longer than a word, and after one.
    EXPECT_EQ(w.element("X", "abcdefghijklmnopq\xC3\xA9"), 2);
    EXPECT_EQ(w.element("X", std::string(40, 'a') + "\xFF"), 1);
}

TEST(XmlchkMultiByte, WhichPositionsAreOffered) {
    struct OfferCase {
        const char* item;
        std::uint8_t flags;
        bool refused;
    };
    const OfferCase cases[] = {
        {"\xFF", 0, false},   // one byte: never offered
        {"a\xC3", 0, false},  // the last byte is never offered
        {"\xC3"
         "a",
         0, true},  // a two-byte item is offered at position 1
        {"abcdefghijk\xC3"
         "a",
         0, true},              // and so is every position after a run of ASCII
        {"\xC0\x80", 0, true},  // a byte UTF-8 never holds
        {"\xFF\xFF", kXmlchkNumeric, false},
        {"\xFF\xFF", kNumericAsIs, false},
        {"\xFF\xFF", kXmlchkAsIs, true},  // as-is alone: character content
        {"a\x01\xC0z", 0, true},          // the check comes before the scan
        {"    \xF5 ", kXmlchkLeadingSpace, true},
        {"\xE2\x82\xAC", 0, false},  // a well-formed 3-byte character
        {"\xF0\x9F\x98\x80!", 0, false},
        {"\xED\xA0\x80", 0, true},  // a surrogate is not well-formed
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.item);
        SingleByteWriter w(64);
        reset_writer();
        w.element("X", c.item, c.flags);
        EXPECT_EQ(w.doc().status(), c.refused ? kXmlchkMultiByteRefused : 0);
        EXPECT_EQ(w.doc().count() == 0, c.refused);
    }
}

// The word-at-a-time path for a plain ASCII field gives what the check and
// the byte-by-byte preparation give, for every byte value at the edges of
// the words, in the text and among the trailing spaces.
TEST(XmlchkMultiByte, TheFastPathAgreesWithTheByteByBytePath) {
    for (const std::size_t length : {std::size_t{2}, std::size_t{9}, std::size_t{128}}) {
        for (const std::size_t at :
             {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{21}, length - 1}) {
            if (at >= length) continue;
            for (int byte = 0; byte < 256; ++byte) {
                std::string item = padded_message("Completed successfully").substr(0, length);
                item[at] = static_cast<char>(byte);
                const auto* data = reinterpret_cast<const std::uint8_t*>(item.data());
                SCOPED_TRACE(::testing::Message() << "length " << length << ", byte " << byte << " at " << at);
                std::int32_t fast_code = 7, slow_code = 7;
                xmlchk::Content fast;
                const bool fast_accepted = xmlchk::check_and_prepare_characters(data, length, fast_code, fast);
                const bool slow_accepted = xmlchk::multibyte_check(data, length, slow_code);
                ASSERT_EQ(fast_accepted, slow_accepted);
                ASSERT_EQ(fast_code, slow_code);
                if (!slow_accepted) continue;
                const xmlchk::Content slow =
                    xmlchk::prepare_characters<xmlchk::AlphanumericForm>(data, length, false);
                EXPECT_TRUE(fast == slow);
            }
        }
    }
}

// A one-byte item, as the request's response prepares its operation, is
// prepared as the general preparation would.
TEST(XmlchkPieces, ASingleByteIsPreparedAsAnyItem) {
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<std::uint8_t>(b);
        const xmlchk::Content fast = xmlchk::prepare_single_byte(&byte);
        const xmlchk::Content slow = xmlchk::prepare_characters<xmlchk::AlphanumericForm>(&byte, 1, false);
        EXPECT_TRUE(fast == slow);
    }
}

TEST(XmlchkEntries, SetUpEntryAndExportedReset) {
    SingleByteWriter w(16);
    reset_writer();
    w.element("X", "ab");
    // XMLCHK does the set-up alone: the position stays, the word is returned.
    EXPECT_EQ(call("XMLCHK", {}), 1);
    w.tag("D");
    EXPECT_EQ(w.text(), "<X>ab</X><D>");
    EXPECT_EQ(XMLCHK_RESET(), 1);
    w.tag("E");
    EXPECT_EQ(w.text(), "<E>");
}

}  // namespace
}  // namespace ostrakon
