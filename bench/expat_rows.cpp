// The request job and the parse alone with expat: one parser for each,
// made once and reset for every document.
#include <expat.h>

#include "comparison_rows.h"
#include "counting_allocator.h"
#include "reckoner_job.h"

namespace ostrakon::bench {
namespace {

// One parser for the life of the program. Its allocations go through the
// counter, so the benchmark can report them beside XML2CALC's.
class Parser {
public:
    Parser() : parser_(XML_ParserCreate_MM("UTF-8", &kCounted, nullptr)) {}
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() { XML_ParserFree(parser_); }

    // A reset clears the handlers with the document. A fixed hash salt
    // spares each document a system call for entropy, which would cost more
    // than parsing the request.
    XML_Parser reset() {
        XML_ParserReset(parser_, "UTF-8");
        XML_SetHashSalt(parser_, kHashSalt);
        return parser_;
    }

private:
    static constexpr unsigned long kHashSalt = 0x5eed;
    static constexpr XML_Memory_Handling_Suite kCounted = {counted_malloc, counted_realloc, counted_free};
    XML_Parser parser_;
};

struct ExpatJob {
    Parser parser;
    RequestFields fields;
    Record record;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char**) {
    static_cast<RequestFields*>(data)->start_element(name);
}
void XMLCALL on_end(void* data, const XML_Char*) { static_cast<RequestFields*>(data)->end_element(); }
void XMLCALL on_text(void* data, const XML_Char* text, int length) {
    static_cast<RequestFields*>(data)->characters(text, static_cast<std::size_t>(length));
}

bool parse(XML_Parser parser, const char* document, std::int32_t length) {
    return XML_Parse(parser, document, length, 1) == XML_STATUS_OK;
}

}  // namespace

std::int32_t expat_request(std::int32_t* length_word, char* buffer) {
    static ExpatJob job;
    const XML_Parser parser = job.parser.reset();
    XML_SetUserData(parser, &job.fields);
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);
    job.fields.begin();
    const bool well_formed = request_fits(*length_word) && parse(parser, buffer, *length_word);
    store(job.record, job.fields);
    return answer(job.record, well_formed, length_word, buffer);
}

bool expat_parse(std::string_view document) {
    static Parser parser;
    return parse(parser.reset(), document.data(), static_cast<std::int32_t>(document.size()));
}

}  // namespace ostrakon::bench
