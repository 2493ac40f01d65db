/*
 * Sends the same requests through XML2CALC and through the other entries and takes XML2CALC's
 * return code and response bytes as the expected answer. rows_agree gathers the requests, then
 * runs a size check on the markup-dense one, the comparisons and the two parse-only checks, and
 * folds their results into one bool. Each exchange gets a buffer of its own, so no bytes of an
 * earlier answer can pass for a later one.
 */
#include "same_answers.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comparison_rows.h"
#include "reckoner_job.h"
#include "request_documents.h"
#include "request_entry.h"

namespace ostrakon::bench {
namespace {

struct Answer {
    std::int32_t code = 0;
    std::string response;
};

Answer send(RequestEntry entry, std::string_view request) {
    const auto buffer = std::make_unique<char[]>(kExchangeBytes);
    request.copy(buffer.get(), request.size());
    auto length = static_cast<std::int32_t>(request.size());
    Answer a;
    a.code = entry(&length, buffer.get());
    // The length word now counts the response; one that request_fits turns down gives an empty
    // string, so the cast and the read see accepted lengths only.
    a.response.assign(buffer.get(), request_fits(length) ? static_cast<std::size_t>(length) : 0);
    return a;
}

bool agrees(const char* row, RequestEntry entry, std::span<const std::string_view> requests) {
    bool all = true;
    for (const std::string_view request : requests) {
        const Answer expected = send(XML2CALC, request);
        const Answer got = send(entry, request);
        if (got.code == expected.code && got.response == expected.response) continue;
        std::fprintf(stderr, "%s answers %.60s... with %d \"%s\", XML2CALC with %d \"%s\"\n", row,
                     std::string(request).c_str(), got.code, got.response.c_str(), expected.code,
                     expected.response.c_str());
        all = false;
    }
    return all;
}

bool parses(const char* row, bool (*parse)(std::string_view), std::string_view document) {
    if (parse(document)) return true;
    std::fprintf(stderr, "%s refuses the markup-dense request\n", row);
    return false;
}

bool dense_request_fits() {
    const std::size_t size = markup_dense_request().size();
    // Exactly 30000 bytes fails and exactly kExchangeBytes passes: the request must stay large,
    // yet fit the buffer.
    if (size > 30000 && size <= kExchangeBytes) return true;
    std::fprintf(stderr, "the markup-dense request has %zu bytes\n", size);
    return false;
}

}  // namespace

bool rows_agree() {
    std::vector<std::string_view> all(request_mix().begin(), request_mix().end());
    all.push_back(markup_dense_request());
    // The hand scanner is timed on the example alone, so it is compared on nothing else.
    const std::string_view example[] = {example_request()};
    // Each check runs, so that every disagreement is reported.
    const bool checks[] = {
        dense_request_fits(),
        agrees("expat", expat_request, all),
        agrees("libxml2", libxml2_request, all),
        agrees("the hand scanner", hand_scanner_request, example),
        parses("expat", expat_parse, markup_dense_request()),
        parses("libxml2", libxml2_parse, markup_dense_request()),
    };
    for (const bool ok : checks) {
        if (!ok) return false;
    }
    return true;
}

}  // namespace ostrakon::bench
