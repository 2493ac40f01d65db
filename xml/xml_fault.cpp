// The faults' names, for messages and test output.
#include "xml/xml_fault.h"

namespace ostrakon {

// Maps each fault to a string literal, so the pointer stays valid for the whole run and the caller
// never frees it. With no default in the switch, a compiler that checks enum switches can warn
// when a new fault lacks its case.
const char* xml_fault_name(XmlFault fault) {
    switch (fault) {
        case XmlFault::kNone: return "no fault";
        case XmlFault::kInvalidArguments: return "invalid arguments";
        case XmlFault::kMalformedEncoding: return "malformed encoding";
        case XmlFault::kForbiddenCharacter: return "forbidden character";
        // The prolog reports this at "<!DOCTYPE"; in content and in the epilog, skip_misc()
        // reports the same markup as bad markup.
        case XmlFault::kDoctypeRefused: return "doctype refused";
        case XmlFault::kUnexpectedEnd: return "unexpected end";
        case XmlFault::kBadXmlDeclaration: return "bad XML declaration";
        case XmlFault::kBadProcessingInstruction: return "bad processing instruction";
        case XmlFault::kBadComment: return "bad comment";
        case XmlFault::kBadMarkup: return "bad markup";
        case XmlFault::kBadName: return "bad name";
        case XmlFault::kBadStartTag: return "bad start tag";
        case XmlFault::kBadAttribute: return "bad attribute";
        case XmlFault::kDuplicateAttribute: return "duplicate attribute";
        case XmlFault::kTooManyAttributes: return "too many attributes";
        case XmlFault::kBadEndTag: return "bad end tag";
        case XmlFault::kMismatchedEndTag: return "mismatched end tag";
        case XmlFault::kTooDeep: return "too deep";
        case XmlFault::kBadReference: return "bad reference";
        case XmlFault::kUndeclaredEntity: return "undeclared entity";
        case XmlFault::kCdataEndInContent: return "CDATA end in content";
        case XmlFault::kMisplacedContent: return "misplaced content";
    }
    // Reached only by a value that matches no case, such as a number cast to XmlFault.
    return "unknown fault";
}

}  // namespace ostrakon
