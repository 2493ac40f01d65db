// Whole requests and the exact responses they give, as one sequence to run in
// order from a freshly loaded library: later cases rely on the state that
// earlier ones leave behind (an omitted element keeps its previous value).
#pragma once

#include <string>
#include <vector>

#include "request/response_layout.h"

namespace ostrakon::testing {

// One step of the sequence. The response is compared as exact text, so the order of elements, the
// escaping and the absence of white space between elements all count.
struct RequestCase {
    std::string name;
    // Sent as written, with its own line ends, references and bytes beyond ASCII, because several
    // cases are about how exactly those are read.
    std::string request;
    std::string response;
};

// A rejected request is answered with the opening root tag alone: no fields, no message and no
// closing tag. The answer is the same whatever the reason for the rejection.
inline std::string rejected_response() { return "<RECKONER-INTERFACE>"; }

// The content goes in unescaped, which lets a case pass markup such as "1<![CDATA[2]]>" or "&lt;"
// through to the parser. A caller that wants a literal special character must escape it first.
inline std::string element(const std::string& name, const std::string& content) {
    return "<" + name + ">" + content + "</" + name + ">";
}

// Builds the deep nesting for the level limit. The count must match between opening and closing
// tags, or the document is malformed and would be rejected for that instead of its depth. A count
// of 0 gives an empty string.
inline std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// n attributes, each with a name of its own.
inline std::string attributes(int n) {
    std::string out;
    // The leading space lets the result follow a tag name directly: attributes(2) after "<R" gives
    // <R a0="" a1="". Names must differ because XML forbids a repeated attribute in one tag, and
    // that would hide what the count alone does.
    for (int i = 0; i < n; ++i) out += " a" + std::to_string(i) + "=\"\"";
    return out;
}

// Wraps any body in the usual root element, with nothing escaped or checked. Cases that need
// another root, attributes on the root or a broken document write their text out instead.
inline std::string request(const std::string& body) {
    return "<RECKONER-INTERFACE>" + body + "</RECKONER-INTERFACE>";
}

// Takes its arguments in reading order, so request("5", "-", "12") means 5 - 12, but writes both
// operands before the operation, as the response does. All three elements are present, so such a
// case does not depend on stored operands unless one of them is empty.
inline std::string request(const std::string& a, const std::string& op, const std::string& b) {
    return request(element("RI-OPERAND-1", a) + element("RI-OPERAND-2", b) + element("RI-OPERATION", op));
}

// The response as the layout has it, its operation element given as written
// (it may be escaped or in hex form). The sequence below spells some out in
// full, which checks the layout itself.
inline std::string response(const std::string& a, const std::string& operation_element, const std::string& b,
                            const std::string& result, bool overflow = false) {
    using namespace response_layout;
    const std::string root(kRoot);
    // The flag picks only the message. The result text is used as given, so the caller must pass
    // the value that belongs with that message.
    const std::string_view message = overflow ? kOverflowMessage : kCompletedMessage;
    return "<" + root + ">" + element(std::string(kOperand1Field.name), a) +
           element(std::string(kOperand2Field.name), b) + operation_element +
           element(std::string(kResultField.name), result) +
           element(std::string(kMessageField.name), std::string(message)) + "</" + root + ">";
}

// For an operation that appears in the response as its own single byte. One that is escaped or
// written in hex, such as < or a line feed, needs the overload that takes the whole element. The
// byte is copied unchanged, so '\xC3' stands alone, although it is only the first half of a
// two-byte UTF-8 character.
inline std::string response(const std::string& a, char op, const std::string& b, const std::string& result,
                            bool overflow = false) {
    return response(a, element(std::string(response_layout::kOperationField.name), std::string(1, op)), b, result,
                    overflow);
}

// Inserting, removing or moving a case can change what later ones must expect. For example, 12 +
// 30 is followed by a request with only the operation "-", which gives 12 - 30 = -18. A rejected
// request can leave values behind too: the malformed one stores 8 before its fault, and the next
// request sends only "+", so the answer is 8 + -2 = 6, the -2 coming from the truncated "-2.5"
// before it.
inline std::vector<RequestCase> request_sequence() {
    // The depth cases count the root and the operand element as levels: 1 + 1 + 253 + 1 is 256 and
    // passes, 1 + 255 + 1 is 257 and is rejected. In the second, 6 and "-" are stored before the
    // fault and the 9 beyond it is not, so the empty request that follows gives 5 - 6 = -1. The
    // 257 attributes sit on the root, ahead of the operand 1 inside it, and the last case confirms
    // that this operand was not stored: 8 - 6 is still 2.
    return {
        {"before any request: operands 0, operation a space", "<RECKONER-INTERFACE/>", response("0", ' ', "0", "0")},
        {"12 + 30",
         "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
         "<RI-OPERATION>+</RI-OPERATION></RECKONER-INTERFACE>",
         "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1><RI-OPERAND-2>30</RI-OPERAND-2>"
         "<RI-OPERATION>+</RI-OPERATION><RI-RESULT>42</RI-RESULT><RI-RESULT-MESSAGE>Completed "
         "successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {"only the operation: the operands of the previous request", request(element("RI-OPERATION", "-")),
         response("12", '-', "30", "-18")},
        {"5 - 12", request("5", "-", "12"),
         "<RECKONER-INTERFACE><RI-OPERAND-1>5</RI-OPERAND-1><RI-OPERAND-2>12</RI-OPERAND-2>"
         "<RI-OPERATION>-</RI-OPERATION><RI-RESULT>-7</RI-RESULT><RI-RESULT-MESSAGE>Completed "
         "successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {"0 * 25", request("0", "*", "25"),
         "<RECKONER-INTERFACE><RI-OPERAND-1>0</RI-OPERAND-1><RI-OPERAND-2>25</RI-OPERAND-2>"
         "<RI-OPERATION>*</RI-OPERATION><RI-RESULT>0</RI-RESULT><RI-RESULT-MESSAGE>Completed "
         "successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {"overflow", request("2000000000", "*", "2000000000"),
         "<RECKONER-INTERFACE><RI-OPERAND-1>2000000000</RI-OPERAND-1><RI-OPERAND-2>2000000000"
         "</RI-OPERAND-2><RI-OPERATION>*</RI-OPERATION><RI-RESULT>0</RI-RESULT><RI-RESULT-MESSAGE>"
         "Numeric overflow occurred</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"},
        {"-7 * 6", request("-7", "*", "6"), response("-7", '*', "6", "-42")},
        {"the lowest operand", request("-2147483648", "+", "0"), response("-2147483648", '+', "0", "-2147483648")},
        {"the largest result", request("999999999", "*", "1000000001"),
         response("999999999", '*', "1000000001", "999999999999999999")},
        {"the lowest product", request("-999999999", "*", "1000000001"),
         response("-999999999", '*', "1000000001", "-999999999999999999")},
        {"wide sum", request("2147483647", "+", "2147483647"),
         response("2147483647", '+', "2147483647", "4294967294")},
        {"operands beyond 32 bits are clamped", request("99999999999", "-", "-99999999999"),
         response("2147483647", '-', "-2147483648", "4294967295")},
        {"spaces around a number", request(" 12 ", "+", "\n 3\n"), response("12", '+', "3", "15")},
        {"text that is not a number is 0", request("twelve", "+", "7"), response("0", '+', "7", "7")},
        {"a fraction is truncated", request("7.9", "*", "-2.5"), response("7", '*', "-2", "-14")},
        {"malformed: rejected after the calculator ran",
         "<RECKONER-INTERFACE><RI-OPERAND-1>8</RI-OPERAND-1>"
         "<RI-OPERAND-2>",
         rejected_response()},
        {"what the rejected request stored stays", request(element("RI-OPERATION", "+")),
         response("8", '+', "-2", "6")},
        {"empty request", "", rejected_response()},
        {"a document type declaration is refused",
         "<!DOCTYPE R [<!ENTITY e \"1\">]><R><RI-OPERAND-1>&e;</RI-OPERAND-1></R>", rejected_response()},
        {"names are case-sensitive", request("<ri-operand-1>5</ri-operand-1>" + element("RI-OPERATION", "*")),
         response("8", '*', "-2", "-16")},
        {"any root name", "<X><RI-OPERAND-2>7</RI-OPERAND-2></X>", response("8", '*', "7", "56")},
        {"the last occurrence wins", request(element("RI-OPERAND-1", "4") + element("RI-OPERAND-1", "9")),
         response("9", '*', "7", "63")},
        {"text after a child element is ignored", request("<RI-OPERAND-1>1<B/>2</RI-OPERAND-1>"),
         response("1", '*', "7", "7")},
        {"an empty element changes nothing", request("<RI-OPERAND-1/><RI-OPERAND-2></RI-OPERAND-2>"),
         response("1", '*', "7", "7")},
        {"attributes are ignored",
         "<RECKONER-INTERFACE RI-OPERAND-1=\"5\"><RI-OPERAND-2 RI-OPERAND-2=\"6\">3</RI-OPERAND-2>"
         "</RECKONER-INTERFACE>",
         response("1", '*', "3", "3")},
        {"result elements in a request have no effect",
         request(element("RI-RESULT", "5") + element("RI-RESULT-MESSAGE", "x")), response("1", '*', "3", "3")},
        {"an XML declaration, comments and white space",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- sum -->\n<RECKONER-INTERFACE>\n  "
         "<RI-OPERAND-1>20</RI-OPERAND-1>\n  <RI-OPERAND-2>22</RI-OPERAND-2>\n  "
         "<RI-OPERATION>+</RI-OPERATION>\n</RECKONER-INTERFACE>\n",
         response("20", '+', "22", "42")},
        {"an operation from a reference", request(element("RI-OPERATION", "&#42;")),
         response("20", '*', "22", "440")},
        {"an operation from a CDATA section", request(element("RI-OPERATION", "<![CDATA[-]]>")),
         response("20", '-', "22", "-2")},
        {"only the first character of the operation", request(element("RI-OPERATION", "add")),
         response("20", 'a', "22", "0")},
        {"a special operation character is escaped", request(element("RI-OPERATION", "&lt;")),
         response("20", element("RI-OPERATION", "&lt;"), "22", "0")},
        {"an operation that begins with a space", request(element("RI-OPERATION", " +")),
         response("20", ' ', "22", "0")},
        {"an operation that begins with a line break is written in hex", request(element("RI-OPERATION", "\n+")),
         response("20", "<hex.RI-OPERATION>0A</hex.RI-OPERATION>", "22", "0")},
        {"a non-ASCII operation keeps its first byte", request(element("RI-OPERATION", "\xC3\xA9")),
         response("20", '\xC3', "22", "0")},
        {"line ends written as CR LF read as those written as LF",
         "<RECKONER-INTERFACE>\r\n  <RI-OPERAND-1>\r\n    5\r\n  </RI-OPERAND-1>\r\n  <RI-OPERAND-2>6\r\n"
         "</RI-OPERAND-2>\r\n  <RI-OPERATION>*\r\n</RI-OPERATION>\r\n</RECKONER-INTERFACE>\r\n",
         response("5", '*', "6", "30")},
        {"and so do lone CRs", "<R><RI-OPERAND-1>7\r</RI-OPERAND-1><RI-OPERATION>-\r\r</RI-OPERATION></R>",
         response("7", '-', "6", "1")},
        {"an operation of white space alone is its first byte", request(element("RI-OPERATION", "\r\n")),
         response("7", "<hex.RI-OPERATION>0A</hex.RI-OPERATION>", "6", "0")},
        // An input element's value is its whole text, however the parser
        // divides it: at line ends, references, CDATA sections, comments and
        // processing instructions.
        {"a sign and digits across a CR LF line end", request("-\r\n5", "+", "1"), response("-5", '+', "1", "-4")},
        {"digits across a CR LF line end are not a number", request("1\r\n2", "+", "1"),
         response("0", '+', "1", "1")},
        {"digits across a character reference", request("1&#50;", "+", "1"), response("12", '+', "1", "13")},
        {"digits across a CDATA section", request("1<![CDATA[2]]>", "+", "1"), response("12", '+', "1", "13")},
        {"digits across a comment", request("1<!---->2", "+", "1"), response("12", '+', "1", "13")},
        {"digits across a processing instruction", request("1<?pi x?>2", "+", "1"), response("12", '+', "1", "13")},
        {"digits from references alone", request("&#x31;&#x32;", "+", "1"), response("12", '+', "1", "13")},
        {"the operation's first byte from a reference", request("3", "&#32;*", "4"), response("3", ' ', "4", "0")},
        {"the operation's first byte before a comment", request("3", "+<!---->-", "4"), response("3", '+', "4", "7")},
        {"a control character from a reference is written in hex", request("3", "&#9;", "4"),
         response("3", "<hex.RI-OPERATION>09</hex.RI-OPERATION>", "4", "0")},
        // The limits of the parser, each at its bound and one beyond.
        {"256 levels of elements",
         request("<a>" + repeated("<a>", 253) + element("RI-OPERAND-1", "5") + repeated("</a>", 253) + "</a>"),
         response("5", "<hex.RI-OPERATION>09</hex.RI-OPERATION>", "4", "0")},
        {"257 levels are rejected; what came before the fault is stored",
         request(element("RI-OPERAND-2", "6") + element("RI-OPERATION", "-") + repeated("<a>", 255) +
                 element("RI-OPERAND-1", "9") + repeated("</a>", 255)),
         rejected_response()},
        {"the rejected request's values stay", "<R/>", response("5", '-', "6", "-1")},
        {"256 attributes in a tag", "<R" + attributes(256) + ">" + element("RI-OPERAND-1", "8") + "</R>",
         response("8", '-', "6", "2")},
        {"257 attributes in a tag are rejected", "<R" + attributes(257) + ">" + element("RI-OPERAND-1", "1") + "</R>",
         rejected_response()},
        {"a document type declaration without a subset is refused", "<!DOCTYPE R><R/>", rejected_response()},
        {"after the rejections", "<R/>", response("8", '-', "6", "2")},
    };
}

}  // namespace ostrakon::testing
