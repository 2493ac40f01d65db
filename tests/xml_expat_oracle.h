// The differential check of the parser against expat: for one document, the
// same verdict and the same outline (element names and the concatenated text
// of each stretch between element boundaries). Shared by the differential
// test and the fuzz target.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakon {

struct XmlOutline {
    bool accepted = false;
    std::vector<std::string> items;  // "(name", ")name", "'text"
    std::string refusal;             // why and where it was refused, for messages
};

// The outline as this parser reads the document, with every supplementary
// character written in UTF-8 (in place it may be modified UTF-8).
XmlOutline outline_by_parser(std::string_view document);

// The outline as expat reads the document, UTF-8 forced.
XmlOutline outline_by_expat(std::string_view document);

// The document with each surrogate pair in modified UTF-8 rewritten as one
// four-byte UTF-8 character; everything else, lone halves included, kept.
std::string with_standard_utf8(std::string_view document);

// Compares the two parsers on one document. Returns "" when they agree or
// differ only by design, with the kind of by-design difference counted in
// tally when one is given; otherwise a description of the disagreement.
std::string xml_disagreement(std::string_view document, std::map<std::string, int>* tally = nullptr);

}  // namespace ostrakon
