// The pull parser against expat (one parser, reset per document) and
// libxml2's SAX2 push parser (one context, reset per document), on the
// 133-byte request (a whole parse, set-up included), on the request
// benchmark's 31 KB markup-dense request and on a document of about 1 MB
// with elements, attributes, references and CDATA sections.
// Every parser reports elements and character data to the caller.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>

#include <string>

#include "request_documents.h"
#include "xml/xml_parser.h"

namespace {

using namespace ostrakon;

constexpr std::string_view kRequest =
    "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
    "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>";

// Adds whole records until the size reaches the limit, which is tested before each one, so the
// document ends a little above 1,000,000 bytes. Record 7 has the id r7 and the operands 7 and -7.
std::string large_document() {
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<batch>\n";
    for (int i = 0; d.size() < 1000000; ++i) {
        const std::string n = std::to_string(i);
        // One line of the document a line of code.
        // clang-format off
        d += "  <RECKONER-INTERFACE id=\"r" + n + "\" kind='sum' note=\"a &amp; b\">\n"
             "    <RI-OPERAND-1>" + n + "</RI-OPERAND-1><RI-OPERAND-2>-" + n + "</RI-OPERAND-2>\n"
             "    <RI-OPERATION>&#43;</RI-OPERATION>\n"
             "    <RI-RESULT-MESSAGE>Completed &lt;successfully&gt; for caf\xC3\xA9 "
             "\xE2\x82\xAC" + n + "</RI-RESULT-MESSAGE>\n"
             "    <note><![CDATA[x < y && y > z]]></note><flag/>\n"
             "  </RECKONER-INTERFACE>\n";
        // clang-format on
    }
    return d + "</batch>\n";
}

// Built on the first call and kept to the end of the program, so the rows share one text and the
// views they hold on it stay valid.
const std::string& large() {
    static const std::string document = large_document();
    return document;
}

// ---- This parser.

std::size_t parse_with_pull_parser(XmlPullParser& parser, std::string_view document) {
    // Sums the text size at each event, which makes the parse yield a value the caller can
    // consume. An exception gives 0, whatever was counted before it.
    std::size_t seen = 0;
    parser.begin(document.data(), static_cast<std::int32_t>(document.size()));
    for (XmlEvent e; (e = parser.next()) != XmlEvent::kEndOfDocument;) {
        if (e == XmlEvent::kException) return 0;
        seen += parser.text().size();
    }
    return seen;
}

void pull_parser(benchmark::State& state, std::string_view document) {
    // One parser serves all rows and iterations; begin() points it at the next document, so
    // constructing it is no part of the measured loop.
    static XmlPullParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parse_with_pull_parser(parser, document));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

// ---- expat.

void XMLCALL expat_start(void* seen, const XML_Char* name, const XML_Char**) {
    *static_cast<std::size_t*>(seen) += name[0] != 0;
}
void XMLCALL expat_end(void* seen, const XML_Char*) { ++*static_cast<std::size_t*>(seen); }
// expat's text has no terminating zero, and one run may come in several calls; adding up the
// lengths gives the same sum however it is split.
void XMLCALL expat_text(void* seen, const XML_Char*, int length) {
    *static_cast<std::size_t*>(seen) += static_cast<std::size_t>(length);
}

void expat(benchmark::State& state, std::string_view document) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    std::size_t seen = 0;
    for (auto _ : state) {
        // The reset keeps the parser but clears its handlers and user data, so the three calls
        // after it belong inside the loop; made once before it, they would leave the documents
        // uncounted.
        XML_ParserReset(parser, "UTF-8");
        XML_SetUserData(parser, &seen);
        XML_SetElementHandler(parser, expat_start, expat_end);
        XML_SetCharacterDataHandler(parser, expat_text);
        // The final 1 says that no more input follows, so a document that breaks off is an error
        // too.
        if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) != XML_STATUS_OK) {
            state.SkipWithError("expat refused the document");
        }
        benchmark::DoNotOptimize(seen);
    }
    XML_ParserFree(parser);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

// ---- libxml2, SAX2 push parser.

void sax_start(void* context, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
               const xmlChar**) {
    // The first argument is the parser context, not the counter; the counter's address travels in
    // _private, a field libxml2 leaves to the application.
    ++*static_cast<std::size_t*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}
void sax_end(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    ++*static_cast<std::size_t*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}
void sax_text(void* context, const xmlChar*, int length) {
    *static_cast<std::size_t*>(static_cast<xmlParserCtxtPtr>(context)->_private) += static_cast<std::size_t>(length);
}

void libxml2(benchmark::State& state, std::string_view document) {
    // Zeroed first, so the callbacks not set below stay null and no tree is built; libxml2 calls
    // the two namespace-aware element callbacks only when initialized holds the SAX2 magic.
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = sax_start;
    sax.endElementNs = sax_end;
    sax.characters = sax_text;
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    std::size_t seen = 0;
    for (auto _ : state) {
        xmlCtxtResetPush(context, nullptr, 0, nullptr, nullptr);
        context->_private = &seen;
        // The SAX callbacks get the context itself as their user data.
        context->userData = context;
        if (xmlParseChunk(context, document.data(), static_cast<int>(document.size()), 1) != 0 ||
            !context->wellFormed) {
            state.SkipWithError("libxml2 refused the document");
        }
        benchmark::DoNotOptimize(seen);
    }
    xmlFreeParserCtxt(context);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

BENCHMARK_CAPTURE(pull_parser, request, kRequest);
BENCHMARK_CAPTURE(expat, request, kRequest);
BENCHMARK_CAPTURE(libxml2, request, kRequest);
BENCHMARK_CAPTURE(pull_parser, dense_32k, bench::markup_dense_request());
BENCHMARK_CAPTURE(expat, dense_32k, bench::markup_dense_request());
BENCHMARK_CAPTURE(libxml2, dense_32k, bench::markup_dense_request());
// large() is called when the row runs, ahead of its loop, so building the document is not timed.
BENCHMARK_CAPTURE(pull_parser, large, large());
BENCHMARK_CAPTURE(expat, large, large());
BENCHMARK_CAPTURE(libxml2, large, large());

}  // namespace

BENCHMARK_MAIN();
