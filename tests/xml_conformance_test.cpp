// The xmltest cases of the XML conformance suite, read from its catalogue.
// Every not-wf case must be refused. Every valid case, and every invalid one
// (still well-formed), must be accepted; where it carries a document type
// declaration, which this parser refuses by design, its body with the
// declaration cut out must be accepted instead. Differences by design:
// - a not-wf case with a DOCTYPE may be refused at the DOCTYPE itself;
// - a body that uses an entity its DOCTYPE declares must be refused, and as
//   an undeclared entity;
// - a body whose DOCTYPE defaults attributes is still accepted: a default
//   changes what the body says, not whether it is well-formed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "xml/xml_parser.h"
#include "xml_conformance_cases.h"
#include "xml_trace.h"

namespace ostrakon {
namespace {

std::string verdict(const XmlTrace& trace) {
    return trace.fault == XmlFault::kNone
               ? "accepted"
               : std::string("refused: ") + xml_fault_name(trace.fault) + " at " + std::to_string(trace.offset);
}

TEST(XmlConformance, AgreesWithEveryXmltestCase) {
    const std::vector<ConformanceCase> cases = load_conformance_cases(OSTRAKON_XMLTEST_DIR);
    ASSERT_GT(cases.size(), 300u);
    std::vector<std::string> disagreements;
    std::map<std::string, int> tally;
    for (const ConformanceCase& c : cases) {
        if (c.type == "not-wf") {
            const XmlTrace trace = xml_trace(c.document);
            ++tally[trace.fault == XmlFault::kDoctypeRefused ? "not-wf, refused at its DOCTYPE" : "not-wf, refused"];
            if (trace.fault == XmlFault::kNone) disagreements.push_back(c.id + ": accepted");
            continue;
        }
        if (c.type != "valid" && c.type != "invalid") continue;
        const XmlTrace trace = xml_trace(c.body);
        const XmlFault expected = c.uses_declared_entity ? XmlFault::kUndeclaredEntity : XmlFault::kNone;
        ++tally[c.type + (c.uses_declared_entity ? ", body refused for its declared entity"
                          : c.has_doctype        ? ", body accepted without DOCTYPE"
                                                 : ", accepted")];
        if (trace.fault != expected) disagreements.push_back(c.id + ": " + verdict(trace));
    }
    for (const auto& [what, count] : tally) std::printf("%4d %s\n", count, what.c_str());
    for (const std::string& d : disagreements) ADD_FAILURE() << d;
}

}  // namespace
}  // namespace ostrakon
