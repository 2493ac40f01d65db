// The event stream as the request driver sees it: the requests it must read,
// where content is divided, texts in place, and what ends a parse.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "xml/xml_parser.h"
#include "xml_trace.h"

namespace ostrakon {
namespace {

// Nothing stands between the elements, so the expected events contain no white space content. The
// trace test and the pull test both read this request.
constexpr std::string_view kRequest =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";

// The events are written as one string: a start as <a>, an end as </a>, and each content event in
// its own square brackets. Two adjacent bracket pairs are thus two separate events, which plain
// text could not show.
struct TraceCase {
    std::string_view document;
    std::string_view events;
};

// Uses EXPECT and not ASSERT, so one failing case does not hide those after it.
void expect_traces(const std::vector<TraceCase>& cases) {
    for (const auto& c : cases) {
        const XmlTrace trace = xml_trace(c.document);
        EXPECT_EQ(trace.fault, XmlFault::kNone) << c.document << " at " << trace.offset;
        EXPECT_EQ(trace.events, c.events) << c.document;
    }
}

// Content arrives untrimmed and unjudged: " 12 " keeps its blanks, and "add" is delivered though
// it is longer than an operator sign. An attribute gives no event even when it bears an operand's
// name, and a child element splits its parent's text in two.
TEST(XmlEvents, RequestsAsTheDriverSeesThem) {
    expect_traces({
        {kRequest,
         "<RECKONER-INTERFACE><RI-OPERAND-1>[12]</RI-OPERAND-1><RI-OPERAND-2>[30]</RI-OPERAND-2>"
         "<RI-OPERATION>[+]</RI-OPERATION></RECKONER-INTERFACE>"},
        {"<R><RI-OPERAND-1> 12 </RI-OPERAND-1></R>", "<R><RI-OPERAND-1>[ 12 ]</RI-OPERAND-1></R>"},
        {"<R><RI-OPERATION>add</RI-OPERATION></R>", "<R><RI-OPERATION>[add]</RI-OPERATION></R>"},
        {"<R><RI-OPERATION>\n+</RI-OPERATION></R>", "<R><RI-OPERATION>[\n+]</RI-OPERATION></R>"},
        {"<X><RI-OPERAND-2>7</RI-OPERAND-2></X>", "<X><RI-OPERAND-2>[7]</RI-OPERAND-2></X>"},
        {"<R><RI-OPERAND-1>1<B/>2</RI-OPERAND-1></R>", "<R><RI-OPERAND-1>[1]<B></B>[2]</RI-OPERAND-1></R>"},
        {"<R><RI-OPERAND-1/></R>", "<R><RI-OPERAND-1></RI-OPERAND-1></R>"},
        {"<R RI-OPERAND-1=\"5\"><RI-OPERATION>-</RI-OPERATION></R>", "<R><RI-OPERATION>[-]</RI-OPERATION></R>"},
        // Both set the operation: a reference and a CDATA section are content.
        {"<RI-OPERATION>&lt;</RI-OPERATION>", "<RI-OPERATION>[<]</RI-OPERATION>"},
        {"<RI-OPERATION><![CDATA[+]]></RI-OPERATION>", "<RI-OPERATION>[+]</RI-OPERATION>"},
        // What a host sends around a request: a declaration, line breaks,
        // indentation; white space outside the root is no event.
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <RI-OPERAND-1>4</RI-OPERAND-1>\r\n</R>\r\n",
         "<R>[\n  ]<RI-OPERAND-1>[4]</RI-OPERAND-1>[\n]</R>"},
    });
}

// A run ends at a reference, a line end that must be changed, or other markup, so
// x&amp;y&#65;&#x42;z takes six events. Line ends are normalised only where they stand literally:
// &#13; still yields a CR. An empty CDATA section yields no event at all.
TEST(XmlEvents, ContentIsDividedOnlyWhereTheDocumentForcesIt) {
    expect_traces({
        {"<a>one run, with ]> and > and ' \" inside</a>", "<a>[one run, with ]> and > and ' \" inside]</a>"},
        {"<a>x&amp;y&#65;&#x42;z</a>", "<a>[x][&][y][A][B][z]</a>"},
        {"<a>&lt;&gt;&amp;&apos;&quot;</a>", "<a>[<][>][&]['][\"]</a>"},
        // A CR LF pair reads as its LF, which starts the next run in place; a
        // lone CR reads as an LF of its own.
        {"<a>x\r\ny\r\n</a>", "<a>[x][\ny][\n]</a>"},
        {"<a>x\ry\r</a>", "<a>[x][\n][y][\n]</a>"},
        {"<a>x\r\r\ny</a>", "<a>[x][\n][\ny]</a>"},
        {"<a>&#13;&#10;</a>", "<a>[\r][\n]</a>"},
        {"<a>x<![CDATA[<&]]]]>y]]</a>", "<a>[x][<&]]][y]]]</a>"},
        {"<a><![CDATA[p\r\nq]]></a>", "<a>[p][\nq]</a>"},
        {"<a><![CDATA[]]></a>", "<a></a>"},
        {"<a>x<!-- c -->y<?pi data?>z</a>", "<a>[x][y][z]</a>"},
        {" <!-- c --> <?pi?> <a/> <!-- after --> <?pi?> ", "<a></a>"},
        {"<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>", "<a>[\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80]</a>"},
        // A supplementary character in modified UTF-8 stays as it came; a
        // reference to one is written in UTF-8.
        {"<a>\xED\xA0\xBD\xED\xB8\x80</a>", "<a>[\xED\xA0\xBD\xED\xB8\x80]</a>"},
        {"<a>&#x1F600;&#xE9;</a>", "<a>[\xF0\x9F\x98\x80][\xC3\xA9]</a>"},
        {"<a:b.c-d_e\xC3\xA9 x='1' y=\"&lt;'\"/>", "<a:b.c-d_e\xC3\xA9></a:b.c-d_e\xC3\xA9>"},
        {"<a\n>\t<b\t/></a\r\n>", "<a>[\t]<b></b></a>"},
    });
}

// Copies the characters, so that what the test records does not depend on the parser's later
// steps.
std::string text_of(const XmlPullParser& parser) { return std::string(parser.text()); }

TEST(XmlPullEvents, DeliversTheRequestInPlace) {
    // Has to outlive the parse, because the parser's texts point into it.
    const std::string buffer(kRequest);
    XmlPullParser parser;
    parser.begin(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    EXPECT_EQ(parser.next(), XmlEvent::kStartOfDocument);
    // An event without text gives a null pointer, not an empty view into the buffer.
    EXPECT_EQ(parser.text().data(), nullptr);
    EXPECT_EQ(parser.fault(), XmlFault::kNone);
    std::vector<std::pair<XmlEvent, std::string>> seen;
    // Bounds the loop should the end never be reported. This request needs twelve steps, eleven
    // recorded events and the end, so 100 is ample, and running out would fail the comparison
    // below.
    for (int guard = 0; guard < 100; ++guard) {
        const XmlEvent event = parser.next();
        if (event == XmlEvent::kEndOfDocument) break;
        // Stops at the first fault; an exception repeats and would otherwise fill the record.
        ASSERT_EQ(parser.fault(), XmlFault::kNone);
        // Every text lies inside the request buffer: nothing is copied.
        ASSERT_GE(parser.text().data(), buffer.data());
        // The end of a text may equal the end of the buffer but not pass it. These bounds suit a
        // request without references: the character that &#65; stands for is not spelled in the
        // document.
        ASSERT_LE(parser.text().data() + parser.text().size(), buffer.data() + buffer.size());
        seen.emplace_back(event, text_of(parser));
    }
    using E = XmlEvent;
    // Compares order as well as content. An end event carries its element's name just as the start
    // does, so a reader need not keep a stack to know what closed.
    EXPECT_EQ(seen, (std::vector<std::pair<XmlEvent, std::string>>{
                        {E::kStartOfElement, "RECKONER-INTERFACE"},
                        {E::kStartOfElement, "RI-OPERAND-1"},
                        {E::kContentCharacters, "12"},
                        {E::kEndOfElement, "RI-OPERAND-1"},
                        {E::kStartOfElement, "RI-OPERAND-2"},
                        {E::kContentCharacters, "30"},
                        {E::kEndOfElement, "RI-OPERAND-2"},
                        {E::kStartOfElement, "RI-OPERATION"},
                        {E::kContentCharacters, "+"},
                        {E::kEndOfElement, "RI-OPERATION"},
                        {E::kEndOfElement, "RECKONER-INTERFACE"},
                    }));
    EXPECT_EQ(parser.fault(), XmlFault::kNone);
    EXPECT_EQ(parser.text().data(), nullptr);
    // The final event repeats.
    EXPECT_EQ(parser.next(), XmlEvent::kEndOfDocument);
    // Reads the latest event again without advancing the parse.
    EXPECT_EQ(parser.event(), XmlEvent::kEndOfDocument);
    EXPECT_EQ(parser.fault(), XmlFault::kNone);
}

// The first document leaves R and RI-OPERAND-1 open when it fails. The second parse can reach its
// end only if begin() drops those open elements along with the fault.
TEST(XmlPullEvents, AnExceptionRepeatsAndTheNextParseStartsAfresh) {
    const std::string buffer = "<R><RI-OPERAND-1>5</RI-OPERAND-2></R>";
    XmlPullParser parser;
    parser.begin(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    XmlEvent event;
    // The events before the exception must carry no fault, so a fault and its exception arrive
    // together.
    while ((event = parser.next()) != XmlEvent::kException) {
        ASSERT_EQ(parser.fault(), XmlFault::kNone) << static_cast<int>(event);
    }
    EXPECT_EQ(parser.fault(), XmlFault::kMismatchedEndTag);
    // Offsets count bytes from 0: "<R>" takes 3, "<RI-OPERAND-1>" 14, "5" 1 and "</" 2, which puts
    // the name at 20.
    EXPECT_EQ(parser.offset(), 20);  // the end tag's name
    EXPECT_EQ(parser.text().data(), nullptr);
    EXPECT_EQ(parser.next(), XmlEvent::kException);
    // Asking again keeps the original reason and does not replace it with a later one.
    EXPECT_EQ(parser.fault(), XmlFault::kMismatchedEndTag);

    // The next parse starts afresh on the same parser.
    const std::string good = "<a/>";
    parser.begin(good.data(), 4);
    EXPECT_EQ(parser.next(), XmlEvent::kStartOfDocument);
    EXPECT_EQ(parser.fault(), XmlFault::kNone);
    EXPECT_EQ(parser.next(), XmlEvent::kStartOfElement);
    // The tag <a/> has no end tag of its own but still gives both events, so starts and ends stay
    // paired.
    EXPECT_EQ(parser.next(), XmlEvent::kEndOfElement);
    EXPECT_EQ(parser.next(), XmlEvent::kEndOfDocument);
}

TEST(XmlPullEvents, RefusesANegativeLengthAndAnEmptyDocument) {
    const char* nothing = "";
    // The two kinds fail at different steps. A negative length is refused by the first next(),
    // before any start of document; a zero length is a valid argument, so the document starts and
    // then ends without a root element.
    for (const std::int32_t length : {-1, INT32_MIN, 0}) {
        // A new parser for each length, so no result depends on the one before.
        XmlPullParser parser;
        parser.begin(nothing, length);
        XmlEvent event = parser.next();
        if (length == 0) {
            EXPECT_EQ(event, XmlEvent::kStartOfDocument);
            event = parser.next();
        }
        EXPECT_EQ(event, XmlEvent::kException) << length;
        // The fault tells the cases apart: bad arguments for -1 and INT32_MIN, an unexpected end
        // for 0.
        EXPECT_EQ(parser.fault(), length < 0 ? XmlFault::kInvalidArguments : XmlFault::kUnexpectedEnd);
    }
}

}  // namespace
}  // namespace ostrakon
