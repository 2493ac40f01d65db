// The xmltest cases of the conformance suite, loaded from its catalogue, with
// each document as the host would hand it over: characters in UTF-8 (UTF-16
// files are transcoded, their byte-order mark kept), and the body with any
// document type declaration cut out.
#pragma once

#include <string>
#include <vector>

namespace ostrakon {

struct ConformanceCase {
    std::string id;
    std::string type;      // "valid", "invalid", "not-wf" or "error"
    std::string document;  // the whole document, in UTF-8
    std::string body;      // the document without its DOCTYPE
    bool has_doctype = false;
    // The body refers to an entity other than the five predefined ones.
    bool uses_declared_entity = false;
};

std::vector<ConformanceCase> load_conformance_cases(const std::string& xmltest_dir);

}  // namespace ostrakon
