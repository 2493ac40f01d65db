/*
 * Runs the XMLCHK_GENERATE_NAT entry, which writes XML as two-byte characters, high byte first,
 * and compares its bytes, output count and status with expected markup. A NationalWriter owns one
 * document's area, count and status, but the position of the next piece lives behind the entry and
 * is shared with the single-byte entry, so reset_writer() must come before a document's first
 * piece. The tables hold the expected markup as text, which national() turns into bytes. Counts
 * are in characters and area sizes in bytes, so a factor of two separates them.
 */
#include <gtest/gtest.h>

#include <string>

#include "message_field.h"
#include "xmlchk_caller.h"
#include "xmlwriter/xmlchk.h"
#include "runtime/unicode.h"

namespace ostrakon {
namespace {

using testing::national;
using testing::NationalWriter;
using testing::reset_writer;
using testing::SingleByteWriter;

// In bytes, so 2048 characters, far more than the pieces in the two item tables need.
constexpr std::size_t kLargeArea = 4096;
// As-is switches the numeric editing off: "-0000000005" stays whole with both options but becomes
// -5 with kXmlchkNumeric alone.
constexpr std::uint8_t kNumericAsIs = kXmlchkNumeric + kXmlchkAsIs;

TEST(XmlchkNational, LoneStartTagBytes) {
    NationalWriter w(kLargeArea);
    reset_writer();
    w.tag("ROOT");
    EXPECT_EQ(w.doc().count(), 6u);
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    EXPECT_EQ(w.bytes(), std::string("\x00\x3C\x00\x52\x00\x4F\x00\x4F\x00\x54\x00\x3E", 12));
}

// A null item writes a lone tag, while an empty one is still an item and gives <A></A>.
struct AlphanumericCase {
    const char* name;
    const char* item;  // nullptr: a lone tag
    std::uint8_t flags;
    std::u16string_view piece;
};

TEST(XmlchkNational, AlphanumericItems) {
    // One control character turns the whole item into hex digits and puts "hex." before the name;
    // trailing spaces then stay, as in 26012020. Otherwise trailing spaces go, or leading ones
    // with kXmlchkLeadingSpace, and an item of spaces alone keeps one. A name that starts with a
    // digit gets an underscore, after the slash in an end tag.
    const AlphanumericCase cases[] = {
        {"A", "x<y", 0, u"<A>x&lt;y</A>"},
        {"A", "a&b<c>d\"e'f", 0, u"<A>a&amp;b&lt;c&gt;d&quot;e&apos;f</A>"},
        {"A", "A\tB", 0, u"<hex.A>410942</hex.A>"},
        {"A", "&\x01  ", 0, u"<hex.A>26012020</hex.A>"},
        {"A", "-0000000005", kXmlchkNumeric, u"<A>-5</A>"},
        {"A", "-0000000005", kNumericAsIs, u"<A>-0000000005</A>"},
        {"A", " 0000000000", kXmlchkNumeric, u"<A>0</A>"},
        {"A", " 0 ", kXmlchkNumeric, u"<A>0 </A>"},
        {"A", " 0000.50", 17, u"<A>0.50</A>"},
        {"A", "  ab  ", 0, u"<A>  ab</A>"},
        {"A", "  ab  ", kXmlchkLeadingSpace, u"<A>ab  </A>"},
        {"A", "  ab  ", 18, u"<A>ab  </A>"},
        {"A", "    ", 0, u"<A> </A>"},
        {"A", "", 0, u"<A></A>"},
        {"A", "", kXmlchkNumeric, u"<A></A>"},
        {"1ABC", "x", 0, u"<_1ABC>x</_1ABC>"},
        {"1ABC", "\x01", 0, u"<hex._1ABC>01</hex._1ABC>"},
        {"1ABC", nullptr, 0, u"<_1ABC>"},
        {"/1ABC", nullptr, 0, u"</_1ABC>"},
        {"/X", nullptr, 0, u"</X>"},
        {"NAME  ", "x", 0, u"<NAME  >x</NAME  >"},
        // Converted, never refused: a multi-byte character fills its bytes'
        // characters with spaces; a byte outside one is U+FFFD.
        {"A", "caf\xC3\xA9", 0, u"<A>caf\u00E9 </A>"},
        {"A", "\xC3(", 0, u"<A>\uFFFD(</A>"},
        {"A", "\xC0\x80", 0, u"<A>\uFFFD\uFFFD</A>"},
        {"A", "<\xE2\x82\xAC", 0, u"<A>&lt;\u20AC  </A>"},
        // The walk up to the last entity converts byte by byte.
        {"A", "\xC3\xA9<", 0, u"<A>\uFFFD\uFFFD&lt;</A>"},
        {"\xC3\xA9", nullptr, 0, u"<\u00E9 >"},
    };
    for (const AlphanumericCase& c : cases) {
        SCOPED_TRACE(c.item == nullptr ? c.name : c.item);
        NationalWriter w(kLargeArea);
        // A new NationalWriter brings a fresh area and count but not a fresh position; without the
        // reset this piece would land behind the previous case's.
        reset_writer();
        if (c.item == nullptr) {
            w.tag(c.name);
        } else {
            // The item is read up to its first zero byte, so this table cannot hold an item that
            // contains one.
            w.element(c.name, c.item, c.flags);
        }
        EXPECT_EQ(w.doc().status(), 0);
        // Each UTF-16 unit is one character of the count: "caf\xC3\xA9" has 5 bytes and fills 5
        // characters, the last a space, which makes 12 with the tags.
        EXPECT_EQ(w.doc().count(), c.piece.size());
        EXPECT_EQ(w.bytes(), national(c.piece));
    }
}

// The item is a std::string because the high byte of every ASCII character is zero and must not
// end it.
struct NationalCase {
    std::string item;  // the national item's bytes
    std::uint8_t flags;
    std::u16string_view piece;
};

TEST(XmlchkNational, NationalItems) {
    // Hex form gives four digits a character, so A, B and a line feed become 00410042000A. The
    // odd-sized literals are split after \x00 because a hex escape swallows the hex digits behind
    // it: \x00A would be the single byte 0A.
    const NationalCase cases[] = {
        {national(u"   "), 0, u"<N> </N>"},
        {national(u"   "), kXmlchkLeadingSpace, u"<N> </N>"},
        {national(u"  ab  "), 0, u"<N>  ab</N>"},
        {national(u"  ab  "), kXmlchkLeadingSpace, u"<N>ab  </N>"},
        {national(u"A<B"), 0, u"<N>A&lt;B</N>"},
        {national(u"a&b\"c'd>e<f"), 0, u"<N>a&amp;b&quot;c&apos;d&gt;e&lt;f</N>"},
        {national(u"<x  "), 0, u"<N>&lt;x</N>"},
        {national(u"AB\n"), 0, u"<hex.N>00410042000A</hex.N>"},
        {national(u"\tA"), 0, u"<hex.N>00090041</hex.N>"},
        {national(u"A\r  "), 0, u"<hex.N>0041000D00200020</hex.N>"},
        {national(u"&\x1F"), 0, u"<hex.N>0026001F</hex.N>"},
        {national(std::u16string_view(u"\0", 1)), 0, u"<hex.N>0000</hex.N>"},
        {national(u"\u00E9\u4E2D"), 0, u"<N>\u00E9\u4E2D</N>"},
        {national(u"\u4E2D\x01"), 0, u"<hex.N>4E2D0001</hex.N>"},
        // Both bytes count: these share a low byte with "<", "&", a space
        // or a control character and are none of them.
        {national(u"\u013C\u0126\u3C00"), 0, u"<N>\u013C\u0126\u3C00</N>"},
        {national(u"a\u0120"), 0, u"<N>a\u0120</N>"},
        {national(u"\u010A\u2000"), 0, u"<N>\u010A\u2000</N>"},
        // The numeric and as-is options do nothing to a national item.
        {national(u"-0005  "), kXmlchkNumeric, u"<N>-0005</N>"},
        {national(u" 0012"), kNumericAsIs, u"<N> 0012</N>"},
        {national(u"  7  "), 17, u"<N>7  </N>"},
        // An odd last byte belongs to no character.
        {std::string("\x00"
                     "A\x00"
                     "B\x00",
                     5),
         0, u"<N>AB</N>"},
        {std::string("\x00"
                     "A\x00\x01\x00",
                     5),
         0, u"<hex.N>00410001</hex.N>"},
        {std::string("\x00"
                     "A\x00 \x01",
                     5),
         0, u"<N>A</N>"},
        {std::string("\x00", 1), 0, u"<N></N>"},
        {"", 0, u"<N></N>"},
    };
    for (const NationalCase& c : cases) {
        // The leading :: is needed, since plain testing here means ostrakon::testing.
        // PrintToString escapes the zero and control bytes, so the trace stays readable.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.item)));
        NationalWriter w(kLargeArea);
        reset_writer();
        w.national_element("N", c.item, c.flags);
        EXPECT_EQ(w.doc().status(), 0);
        EXPECT_EQ(w.doc().count(), c.piece.size());
        EXPECT_EQ(w.bytes(), national(c.piece));
    }
}

TEST(XmlchkNational, DataItemWinsOverNationalItem) {
    NationalWriter w(kLargeArea);
    reset_writer();
    // The two items differ in length as well as content, so taking either from the wrong one
    // shows.
    w.both("A", "x", national(u"yz"));
    EXPECT_EQ(w.bytes(), national("<A>x</A>"));
}

TEST(XmlchkNational, AreaOfOddSizeHoldsHalfItsBytes) {
    // Room for 10 characters and one byte over: <ROOT> takes 6, and <A>xyz</A> needs 10 where 4
    // are left.
    NationalWriter w(21);
    reset_writer();
    w.tag("ROOT");
    w.element("A", "xyz");
    EXPECT_EQ(w.doc().status(), kXmlchkNoRoom);
    // The status is stored high byte first: 0x0190 is 400.
    EXPECT_EQ(w.doc().status_bytes(), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x01, 0x90}));
    EXPECT_EQ(w.doc().count(), 6u);
    EXPECT_TRUE(w.doc().untouched_from(12));

    // The failed piece did not move the position, so these 4 characters fill the area exactly up
    // to byte 20.
    w.tag("AB");
    EXPECT_EQ(w.doc().count(), 10u);
    EXPECT_EQ(w.bytes(), national("<ROOT><AB>"));
    EXPECT_TRUE(w.doc().untouched_from(20));
    // A piece that fits does not clear the status of an earlier failure.
    EXPECT_EQ(w.doc().status(), kXmlchkNoRoom);
}

// Each piece after a 3-character start tag: into an area whose capacity
// ends where the piece ends (of even and of odd size), and one short.
TEST(XmlchkNational, EveryKindOfPieceFitsExactlyAndNotOneLess) {
    // With both item pointers null the case is a lone tag; an empty national_ascii is still an
    // item of length 0.
    struct FitCase {
        const char* name;
        const char* item;            // alphanumeric, or nullptr
        const char* national_ascii;  // national item made from ASCII, or nullptr
        std::uint8_t flags;
        std::string_view piece;
    };
    const FitCase cases[] = {
        {"ABC", nullptr, nullptr, 0, "<ABC>"},
        {"/1B", nullptr, nullptr, 0, "</_1B>"},
        {"AB", "x&y  ", nullptr, 0, "<AB>x&amp;y</AB>"},
        {"1B", "-000030", nullptr, kXmlchkNumeric, "<_1B>-30</_1B>"},
        {"AB", "x\t", nullptr, 0, "<hex.AB>7809</hex.AB>"},
        {"AB", nullptr, "x'y  ", 0, "<AB>x&apos;y</AB>"},
        {"1B", nullptr, "  xy", kXmlchkLeadingSpace, "<_1B>xy</_1B>"},
        {"AB", nullptr, "x\t", 0, "<hex.AB>00780009</hex.AB>"},
        {"AB", nullptr, "", 0, "<AB></AB>"},
    };
    const std::string opening = "<R>";
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.piece);
        // In characters: 3 for <R> and 5 for <ABC> make 8, so 16 and 17 bytes must suffice while
        // 15 and 14 must not.
        const std::size_t end = opening.size() + c.piece.size();
        const auto write = [&](NationalWriter& w) {
            reset_writer();
            w.tag("R");
            if (c.item != nullptr) {
                w.element(c.name, c.item, c.flags);
            } else if (c.national_ascii != nullptr) {
                w.national_element(c.name, national(c.national_ascii), c.flags);
            } else {
                w.tag(c.name);
            }
        };
        // The odd byte holds no character and must stay untouched.
        for (const std::size_t area_bytes : {2 * end, 2 * end + 1}) {
            NationalWriter fits(area_bytes);
            write(fits);
            EXPECT_EQ(fits.doc().status(), 0);
            EXPECT_EQ(fits.bytes(), national(opening + std::string(c.piece)));
            EXPECT_TRUE(fits.doc().untouched_from(2 * end));
        }
        for (const std::size_t area_bytes : {2 * end - 1, 2 * end - 2}) {
            NationalWriter short_by_one(area_bytes);
            write(short_by_one);
            EXPECT_EQ(short_by_one.doc().status(), kXmlchkNoRoom);
            EXPECT_EQ(short_by_one.doc().count(), opening.size());
            // A piece is written whole or not at all: not even its start tag may appear behind
            // <R>.
            EXPECT_TRUE(short_by_one.doc().untouched_from(2 * opening.size()));
        }
    }
}

TEST(XmlchkNational, WholeDocumentsThroughThisEntryAlone) {
    NationalWriter w(1024);
    // The message is padded, and the expected response shows the writer dropping that padding.
    const std::string message = testing::padded_message("Completed successfully");
    reset_writer();
    w.tag("RECKONER-INTERFACE");
    w.element("RI-OPERAND-1", " 0000000012", kXmlchkNumeric);
    w.element("RI-OPERAND-2", " 0000000030", kXmlchkNumeric);
    w.element("RI-OPERATION", "+");
    w.element("RI-RESULT", " 00000000000000000042", kXmlchkNumeric);
    w.element("RI-RESULT-MESSAGE", message);
    w.tag("/RECKONER-INTERFACE");
    const std::string response =
        "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
        "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT>"
        "<RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";
    EXPECT_EQ(w.doc().status(), 0);
    EXPECT_EQ(w.doc().count(), 219u);
    EXPECT_EQ(w.bytes(), national(response));

    // The same document's message as a national item.
    std::u16string national_message = u"Completed successfully";
    // Pads to the field's width with national spaces, which are dropped in turn, so the count is
    // again 219.
    national_message.resize(OSTRAKON_RI_RESULT_MESSAGE_WIDTH, u' ');
    // Sends the position back to the start, so this document overwrites the first one in the same
    // area.
    reset_writer();
    w.tag("RECKONER-INTERFACE");
    w.element("RI-OPERAND-1", " 0000000012", kXmlchkNumeric);
    w.element("RI-OPERAND-2", " 0000000030", kXmlchkNumeric);
    w.national_element("RI-OPERATION", national(u"+"));
    w.element("RI-RESULT", " 00000000000000000042", kXmlchkNumeric);
    w.national_element("RI-RESULT-MESSAGE", national(national_message));
    w.tag("/RECKONER-INTERFACE");
    EXPECT_EQ(w.doc().count(), 219u);
    EXPECT_EQ(w.bytes(), national(response));
}

TEST(XmlchkNational, NeverRefusesAndKeepsTheReturnCodeWord) {
    SingleByteWriter single(64);
    reset_writer();
    single.element("X", "\xC3(");
    // What follows depends on this refusal, because it sets the return code word that the national
    // entry later hands back.
    ASSERT_EQ(single.doc().status(), kXmlchkMultiByteRefused);

    NationalWriter w(kLargeArea);
    reset_writer();
    // The return value is left over from the single-byte call, and the reset did not clear it;
    // status 0 shows that this piece itself was accepted.
    EXPECT_EQ(w.element("X", "\xC3(\xFF"), kRtsMbcsRefused);
    EXPECT_EQ(w.doc().status(), 0);
    EXPECT_EQ(w.national_element("X", national(u"y")), kRtsMbcsRefused);
    // An accepted single-byte piece changes the word, and the national entry then returns the new
    // value, 1.
    single.element("X", "ab");
    EXPECT_EQ(w.tag("X"), 1);
}

TEST(XmlchkNational, PositionSharedWithTheSingleByteEntry) {
    // The position counts bytes after the single-byte entry and national
    // characters after this one: the next national piece goes to the
    // national character at the count.
    SingleByteWriter single(64);
    NationalWriter w(64);
    reset_writer();
    single.tag("A");
    // <A> took 3 bytes in the other area, so this piece starts at character 3, which is byte 6,
    // and the count becomes 6 although only 3 characters are written here.
    w.tag("B");
    EXPECT_EQ(w.doc().count(), 6u);
    EXPECT_EQ(w.doc().prefix(12), std::string(6, static_cast<char>(testing::kUntouched)) + national("<B>"));
}

TEST(XmlchkNational, OutputAreaNotPassedFailsEveryPiece) {
    // Supplies only the count, flags and status; the call is made directly because NationalWriter
    // always passes its area.
    testing::Document doc(0);
    const testing::ExactBytes name("A");
    reset_writer();
    testing::call("XMLCHK_GENERATE_NAT",
                  {name.arg(), {}, {}, {}, doc.count_arg(), doc.flags_arg(), doc.status_arg()});
    EXPECT_EQ(doc.status(), kXmlchkNoRoom);
    EXPECT_EQ(doc.count(), 0u);
}

}  // namespace
}  // namespace ostrakon
