// The rows the request benchmark sets beside XML2CALC: the same job done
// with expat and with libxml2's SAX2 push parser, a hand scanner that is no
// parser (a lower bound), and the two parsers' parse alone. The request
// rows have XML2CALC's shape (RequestEntry) and keep their own record.
#pragma once

#include <cstdint>
#include <string_view>

namespace ostrakon::bench {

std::int32_t expat_request(std::int32_t* length_word, char* buffer);
std::int32_t libxml2_request(std::int32_t* length_word, char* buffer);

// Finds the three input elements of the example request in their order,
// with nothing between their tags, and answers; any other request is
// rejected.
std::int32_t hand_scanner_request(std::int32_t* length_word, char* buffer);

// A whole parse of document with no handlers; true when it is well-formed.
bool expat_parse(std::string_view document);
bool libxml2_parse(std::string_view document);

// Makes libxml2 allocate through the counting allocator (expat's parsers are
// made with it); called once before libxml2 is used.
void count_libxml2_allocations();

}  // namespace ostrakon::bench
