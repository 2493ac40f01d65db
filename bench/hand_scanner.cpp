// The lower bound: no parser, only a search for the example's three input
// elements in their order, then the same calculation and response as the
// other rows.
#include <string_view>

#include "comparison_rows.h"
#include "reckoner_job.h"

namespace ostrakon::bench {
namespace {

bool tag_at(std::string_view document, std::size_t at, std::string_view prefix, std::string_view name) {
    return document.substr(at, prefix.size()) == prefix && document.substr(at + prefix.size(), name.size()) == name &&
           at + prefix.size() + name.size() < document.size() && document[at + prefix.size() + name.size()] == '>';
}

// The content of the element `name` at or after `from`, up to the next
// markup, which must be its end tag; moves `from` past that. False when it
// is not there.
bool find_content(std::string_view document, std::size_t& from, std::string_view name, std::string_view& content) {
    std::size_t open = document.find('<', from);
    while (open != std::string_view::npos && !tag_at(document, open, "<", name)) open = document.find('<', open + 1);
    if (open == std::string_view::npos) return false;
    const std::size_t start = open + name.size() + 2;
    const std::size_t end = document.find('<', start);
    if (end == std::string_view::npos || !tag_at(document, end, "</", name)) return false;
    content = document.substr(start, end - start);
    from = end + name.size() + 3;
    return true;
}

}  // namespace

std::int32_t hand_scanner_request(std::int32_t* length_word, char* buffer) {
    static Record record;
    bool found = request_fits(*length_word);
    if (found) {
        const std::string_view document(buffer, static_cast<std::size_t>(*length_word));
        std::string_view a, b, operation;
        std::size_t at = 0;
        found = find_content(document, at, "RI-OPERAND-1", a) && find_content(document, at, "RI-OPERAND-2", b) &&
                find_content(document, at, "RI-OPERATION", operation) && !operation.empty();
        if (found) record = {operand_value(a), operand_value(b), operation[0]};
    }
    return answer(record, found, length_word, buffer);
}

}  // namespace ostrakon::bench
