// The event stream as the request driver sees it: the requests it must read,
// where content is divided, and the rts_xml_parse calling convention.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/xml_events.h"
#include "xml/xml_parser.h"
#include "tests/xml_trace.h"

namespace ostrakon {
namespace {

constexpr std::string_view kRequest =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";

struct TraceCase {
    std::string_view document;
    std::string_view events;
};

void expect_traces(const std::vector<TraceCase>& cases) {
    for (const auto& c : cases) {
        const XmlTrace trace = xml_trace(c.document);
        EXPECT_EQ(trace.fault, XmlFault::kNone) << c.document << " at " << trace.offset;
        EXPECT_EQ(trace.events, c.events) << c.document;
    }
}

TEST(XmlEvents, RequestsAsTheDriverSeesThem) {
    expect_traces({
        {kRequest,
         "<RECKONER-INTERFACE><RI-OPERAND-1>[12]</RI-OPERAND-1><RI-OPERAND-2>[30]</RI-OPERAND-2>"
         "<RI-OPERATION>[+]</RI-OPERATION></RECKONER-INTERFACE>"},
        {"<R><RI-OPERAND-1> 12 </RI-OPERAND-1></R>", "<R><RI-OPERAND-1>[ 12 ]</RI-OPERAND-1></R>"},
        {"<R><RI-OPERATION>add</RI-OPERATION></R>", "<R><RI-OPERATION>[add]</RI-OPERATION></R>"},
        {"<R><RI-OPERATION>\n+</RI-OPERATION></R>", "<R><RI-OPERATION>[\n+]</RI-OPERATION></R>"},
        {"<X><RI-OPERAND-2>7</RI-OPERAND-2></X>", "<X><RI-OPERAND-2>[7]</RI-OPERAND-2></X>"},
        {"<R><RI-OPERAND-1>1<B/>2</RI-OPERAND-1></R>",
         "<R><RI-OPERAND-1>[1]<B></B>[2]</RI-OPERAND-1></R>"},
        {"<R><RI-OPERAND-1/></R>", "<R><RI-OPERAND-1></RI-OPERAND-1></R>"},
        {"<R RI-OPERAND-1=\"5\"><RI-OPERATION>-</RI-OPERATION></R>",
         "<R><RI-OPERATION>[-]</RI-OPERATION></R>"},
        // Both set the operation: a reference and a CDATA section are content.
        {"<RI-OPERATION>&lt;</RI-OPERATION>", "<RI-OPERATION>[<]</RI-OPERATION>"},
        {"<RI-OPERATION><![CDATA[+]]></RI-OPERATION>", "<RI-OPERATION>[+]</RI-OPERATION>"},
        // What a host sends around a request: a declaration, line breaks,
        // indentation; white space outside the root is no event.
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <RI-OPERAND-1>4</RI-OPERAND-1>\r\n</R>\r\n",
         "<R>[\n  ]<RI-OPERAND-1>[4]</RI-OPERAND-1>[\n]</R>"},
    });
}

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

// One request through the eight-argument calling convention, as the driver
// makes its calls.
struct DriverView {
    XmlParseHandle handle = nullptr;
    const char* document = nullptr;
    std::int32_t document_length = 0;
    const char* text = nullptr;
    std::int32_t text_length = -1;
    std::int32_t status = -1;
    XmlEventName event_name{};
    std::int32_t work = 0;

    std::string next() {
        rts_xml_parse(&handle, &document, &text, &document_length, &text_length, &status,
                      &event_name, &work);
        return {event_name.begin(), event_name.end()};
    }
    void end() {
        rts_xml_parse(&handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

std::string padded(std::string_view name) {
    std::string s(name);
    s.resize(30, ' ');
    return s;
}

TEST(XmlRtsParse, DeliversTheRequestInPlace) {
    const std::string buffer(kRequest);
    DriverView view;
    view.document = buffer.data();
    view.document_length = static_cast<std::int32_t>(buffer.size());
    EXPECT_EQ(rts_xml_begin(), 0);
    EXPECT_EQ(view.next(), padded("START-OF-DOCUMENT"));
    EXPECT_NE(view.handle, nullptr);
    EXPECT_EQ(view.text, nullptr);
    EXPECT_EQ(view.text_length, 0);
    EXPECT_EQ(view.status, 0);
    std::vector<std::string> seen;
    for (int guard = 0; guard < 100; ++guard) {
        const std::string name = view.next();
        if (name == padded("END-OF-DOCUMENT")) break;
        ASSERT_EQ(view.status, 0);
        // Every text lies inside the request buffer: nothing is copied.
        ASSERT_GE(view.text, buffer.data());
        ASSERT_LE(view.text + view.text_length, buffer.data() + buffer.size());
        seen.push_back(name + std::string(view.text, static_cast<std::size_t>(view.text_length)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        padded("START-OF-ELEMENT") + "RECKONER-INTERFACE",
                        padded("START-OF-ELEMENT") + "RI-OPERAND-1",
                        padded("CONTENT-CHARACTERS") + "12",
                        padded("END-OF-ELEMENT") + "RI-OPERAND-1",
                        padded("START-OF-ELEMENT") + "RI-OPERAND-2",
                        padded("CONTENT-CHARACTERS") + "30",
                        padded("END-OF-ELEMENT") + "RI-OPERAND-2",
                        padded("START-OF-ELEMENT") + "RI-OPERATION",
                        padded("CONTENT-CHARACTERS") + "+",
                        padded("END-OF-ELEMENT") + "RI-OPERATION",
                        padded("END-OF-ELEMENT") + "RECKONER-INTERFACE",
                    }));
    EXPECT_EQ(view.status, 0);
    EXPECT_EQ(view.text, nullptr);
    // The final event repeats until the parse is closed.
    EXPECT_EQ(view.next(), padded("END-OF-DOCUMENT"));
    EXPECT_EQ(view.status, 0);
    view.end();
    EXPECT_EQ(view.handle, nullptr);
}

TEST(XmlRtsParse, AnExceptionRepeatsAndItsStatusSurvivesTheEnd) {
    const std::string buffer = "<R><RI-OPERAND-1>5</RI-OPERAND-2></R>";
    DriverView view;
    view.document = buffer.data();
    view.document_length = static_cast<std::int32_t>(buffer.size());
    std::string name;
    while ((name = view.next()) != padded("EXCEPTION")) ASSERT_EQ(view.status, 0) << name;
    EXPECT_EQ(view.status, static_cast<std::int32_t>(XmlFault::kMismatchedEndTag));
    EXPECT_EQ(view.work, 20);  // the end tag's name
    EXPECT_EQ(view.text, nullptr);
    EXPECT_EQ(view.next(), padded("EXCEPTION"));
    EXPECT_EQ(view.status, static_cast<std::int32_t>(XmlFault::kMismatchedEndTag));
    view.end();
    EXPECT_EQ(view.handle, nullptr);
    EXPECT_EQ(view.status, static_cast<std::int32_t>(XmlFault::kMismatchedEndTag));

    // The next parse starts afresh on the same state.
    const std::string good = "<a/>";
    view.document = good.data();
    view.document_length = 4;
    EXPECT_EQ(view.next(), padded("START-OF-DOCUMENT"));
    EXPECT_EQ(view.status, 0);
    EXPECT_EQ(view.next(), padded("START-OF-ELEMENT"));
    EXPECT_EQ(view.next(), padded("END-OF-ELEMENT"));
    EXPECT_EQ(view.next(), padded("END-OF-DOCUMENT"));
    view.end();
}

TEST(XmlRtsParse, RefusesANegativeLengthAndAnEmptyDocument) {
    const char* nothing = "";
    for (const std::int32_t length : {-1, INT32_MIN, 0}) {
        DriverView view;
        view.document = nothing;
        view.document_length = length;
        std::string name = view.next();
        if (length == 0) {
            EXPECT_EQ(name, padded("START-OF-DOCUMENT"));
            name = view.next();
        }
        EXPECT_EQ(name, padded("EXCEPTION")) << length;
        EXPECT_EQ(view.status, static_cast<std::int32_t>(length < 0 ? XmlFault::kInvalidArguments
                                                                    : XmlFault::kUnexpectedEnd));
        view.end();
    }
}

}  // namespace
}  // namespace ostrakon
