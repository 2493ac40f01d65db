// The request job and the parse alone with libxml2's SAX2 push parser: one
// context for each, made once and reset for every document.
#include <libxml/parser.h>
#include <libxml/xmlmemory.h>

#include <cstring>

#include "comparison_rows.h"
#include "counting_allocator.h"
#include "reckoner_job.h"

namespace ostrakon::bench {
namespace {

char* counted_strdup(const char* s) {
    const std::size_t size = std::strlen(s) + 1;
    return static_cast<char*>(std::memcpy(counted_malloc(size), s, size));
}

RequestFields& fields_of(void* context) {
    return *static_cast<RequestFields*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void on_start(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
              const xmlChar**) {
    fields_of(context).start_element(reinterpret_cast<const char*>(name));
}
void on_end(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { fields_of(context).end_element(); }
void on_text(void* context, const xmlChar* text, int length) {
    fields_of(context).characters(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}
// A rejected request is part of the job: its errors are not printed.
void on_error(void*, xmlErrorPtr) {}

xmlSAXHandler handlers(bool with_fields) {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.serror = on_error;
    if (with_fields) {
        sax.startElementNs = on_start;
        sax.endElementNs = on_end;
        sax.characters = on_text;
        sax.ignorableWhitespace = on_text;
    }
    return sax;
}

// One push context for the life of the program, with the handlers that
// gather the fields or, for the parse alone, none (no tree is built either
// way).
class PushContext {
public:
    explicit PushContext(bool with_fields) {
        xmlSAXHandler sax = handlers(with_fields);
        context_ = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
        xmlCtxtUseOptions(context_, XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    PushContext(const PushContext&) = delete;
    PushContext& operator=(const PushContext&) = delete;
    ~PushContext() { xmlFreeParserCtxt(context_); }

    // The handlers get the context as their user data, and find the fields
    // through it.
    bool parse(const char* document, std::int32_t length, RequestFields* fields) {
        xmlCtxtResetPush(context_, nullptr, 0, nullptr, nullptr);
        context_->_private = fields;
        context_->userData = context_;
        return xmlParseChunk(context_, document, length, 1) == 0 && context_->wellFormed;
    }

private:
    xmlParserCtxtPtr context_;
};

struct Libxml2Job {
    PushContext context{true};
    RequestFields fields;
    Record record;
};

}  // namespace

void count_libxml2_allocations() {
    xmlMemSetup(counted_free, counted_malloc, counted_realloc, counted_strdup);
    xmlInitParser();
}

std::int32_t libxml2_request(std::int32_t* length_word, char* buffer) {
    static Libxml2Job job;
    job.fields.begin();
    const bool well_formed = request_fits(*length_word) && job.context.parse(buffer, *length_word, &job.fields);
    store(job.record, job.fields);
    return answer(job.record, well_formed, length_word, buffer);
}

bool libxml2_parse(std::string_view document) {
    static PushContext context{false};
    return context.parse(document.data(), static_cast<std::int32_t>(document.size()), nullptr);
}

}  // namespace ostrakon::bench
