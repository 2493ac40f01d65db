// What the parser refuses, with the fault's kind and byte offset together;
// the character and name rules byte for byte; and every prefix of a document
// in an exact-size buffer, so that a sanitizer sees any read past the end.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "xml/xml_parser.h"
#include "xml_trace.h"

namespace ostrakon {
namespace {

using F = XmlFault;

struct FaultCase {
    std::string_view document;
    XmlFault fault;
    std::int32_t offset;
};

void expect_faults(const std::vector<FaultCase>& cases) {
    for (const auto& c : cases) {
        const XmlTrace trace = xml_trace(c.document);
        EXPECT_EQ(trace.fault, c.fault) << c.document;
        EXPECT_EQ(trace.offset, c.offset) << c.document;
    }
}

TEST(XmlFaults, KindAndOffset) {
    expect_faults({
        {"", F::kUnexpectedEnd, 0},
        {"  \n", F::kUnexpectedEnd, 3},
        {"<!-- only a comment -->", F::kUnexpectedEnd, 23},
        {"<a>", F::kUnexpectedEnd, 3},
        {"<a><b></b>text", F::kUnexpectedEnd, 14},
        {"<a x='1'", F::kUnexpectedEnd, 8},
        {"<a><![CDATA[x]]", F::kUnexpectedEnd, 15},
        {"<!DOCTYPE a><a/>", F::kDoctypeRefused, 0},
        {"<?xml version='1.0'?>\n<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", F::kDoctypeRefused, 22},
        {"<?xml version='2.0'?><a/>", F::kBadXmlDeclaration, 15},
        {"<?xml version='1.'?><a/>", F::kBadXmlDeclaration, 15},
        {"<?xml version='1.0' encoding='8bit'?><a/>", F::kBadXmlDeclaration, 30},
        {"<?xml version='1.0' standalone='maybe'?><a/>", F::kBadXmlDeclaration, 32},
        {"<?xml version='1.0' junk?><a/>", F::kBadXmlDeclaration, 20},
        {"<?xml version='1.0'?><?xml version='1.0'?><a/>", F::kBadProcessingInstruction, 23},
        {"<a><?XmL x?></a>", F::kBadProcessingInstruction, 5},
        {"<a><?pi-x?></a>", F::kNone, 0},
        {"<a><?pi/x?></a>", F::kBadProcessingInstruction, 7},
        {"<a><!-- x -- y --></a>", F::kBadComment, 10},
        {"<a><!-- x ---></a>", F::kBadComment, 10},
        {"<a><!ELEMENT a></a>", F::kBadMarkup, 3},
        {"<a><!DOCTYPE a></a>", F::kBadMarkup, 3},
        {"<a>< b/></a>", F::kBadName, 4},
        {"<a><1/></a>", F::kBadName, 4},
        {"<a x='1'y='2'/>", F::kBadStartTag, 8},
        {"<a / >", F::kBadStartTag, 4},
        {"<a x></a>", F::kBadAttribute, 4},
        {"<a x=1></a>", F::kBadAttribute, 5},
        {"<a x='<'></a>", F::kBadAttribute, 6},
        {"<a x='1' x=\"2\"/>", F::kDuplicateAttribute, 9},
        {"<a xy='1' x='2' y='3' xy='4'/>", F::kDuplicateAttribute, 22},
        {"<a></a x>", F::kBadEndTag, 7},
        {"<a><b></a></b>", F::kMismatchedEndTag, 8},
        {"<a></ab>", F::kMismatchedEndTag, 5},
        {"<a>&#0;</a>", F::kBadReference, 3},
        {"<a>&#xD800;</a>", F::kBadReference, 3},
        {"<a>&#x110000;</a>", F::kBadReference, 3},
        {"<a>&#99999999999999999999;</a>", F::kBadReference, 3},
        {"<a>&#4294967361;</a>", F::kBadReference, 3},  // 2^32 + 65 must not wrap to "A"
        {"<a>&#x100000041;</a>", F::kBadReference, 3},
        {"<a>&#;</a>", F::kBadReference, 3},
        {"<a>&#x;</a>", F::kBadReference, 3},
        {"<a>&#X41;</a>", F::kBadReference, 3},
        {"<a>&amp</a>", F::kBadReference, 3},
        {"<a>&;</a>", F::kBadName, 4},
        {"<a>&nbsp;</a>", F::kUndeclaredEntity, 3},
        {"<a>&LT;</a>", F::kUndeclaredEntity, 3},
        {"<a x='&e;'/>", F::kUndeclaredEntity, 6},
        {"<a>]]></a>", F::kCdataEndInContent, 3},
        {"<a>x]]]></a>", F::kCdataEndInContent, 5},
        {"text<a/>", F::kMisplacedContent, 0},
        {"&lt;<a/>", F::kMisplacedContent, 0},
        {"<![CDATA[x]]><a/>", F::kMisplacedContent, 0},
        {"</a>", F::kMisplacedContent, 0},
        {"<a/><b/>", F::kMisplacedContent, 4},
        {"<a/>x", F::kMisplacedContent, 4},
        {"<a/>\xC3\xA9", F::kMisplacedContent, 4},
        {"<a/>\xC3", F::kMalformedEncoding, 4},
        {"<a/><!DOCTYPE a>", F::kBadMarkup, 4},
    });
}

// Each byte sequence as the content of an element: accepted, or refused at
// the sequence's first byte (offset 3).
TEST(XmlFaults, CharactersAndTheirEncoding) {
    const struct {
        std::string_view bytes;
        XmlFault fault;
    } cases[] = {
        {"\t\n\r\x7F", F::kNone},
        {"\xC2\x80\xC2\x85\xDF\xBF", F::kNone},              // U+0080, U+0085, U+07FF
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", F::kNone},  // U+0800, U+D7FF, U+E000
        {"\xEF\xBF\xBD\xEF\xBB\xBF", F::kNone},              // U+FFFD, U+FEFF
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", F::kNone},      // U+10000, U+10FFFF
        {"\xED\xA0\x80\xED\xB0\x80", F::kNone},              // U+10000 as surrogate halves
        {"\xED\xAF\xBF\xED\xBF\xBF", F::kNone},              // U+10FFFF as surrogate halves
        {std::string_view("\x00", 1), F::kForbiddenCharacter},
        {"\x01", F::kForbiddenCharacter},
        {"\x1F", F::kForbiddenCharacter},
        {"\x0C", F::kForbiddenCharacter},
        {"\xEF\xBF\xBE", F::kForbiddenCharacter},     // U+FFFE
        {"\xEF\xBF\xBF", F::kForbiddenCharacter},     // U+FFFF
        {"\xC0\x80", F::kMalformedEncoding},          // the JNI's form of U+0000
        {"\xC1\xBF", F::kMalformedEncoding},          // overlong
        {"\xE0\x9F\xBF", F::kMalformedEncoding},      // overlong
        {"\xF0\x8F\xBF\xBF", F::kMalformedEncoding},  // overlong
        {"\xF4\x90\x80\x80", F::kMalformedEncoding},  // past U+10FFFF
        {"\xF5\x80\x80\x80", F::kMalformedEncoding},
        {"\xFF", F::kMalformedEncoding},
        {"\x80", F::kMalformedEncoding},  // a lone continuation byte
        {"\xC3", F::kMalformedEncoding},  // truncated before "<"
        {"\xE2\x82", F::kMalformedEncoding},
        {"\xC3\xC3\xA9", F::kMalformedEncoding},
        {"\xED\xA0\x80", F::kMalformedEncoding},              // a lone high half
        {"\xED\xB0\x80", F::kMalformedEncoding},              // a lone low half
        {"\xED\xB0\x80\xED\xA0\x80", F::kMalformedEncoding},  // halves the wrong way round
        {"\xED\xA0\x80\xED\xA0\x80", F::kMalformedEncoding},  // two high halves
        {"\xED\xA0\x80\xE2\x82\xAC", F::kMalformedEncoding},  // a high half, then U+20AC
    };
    for (const auto& c : cases) {
        for (const std::string_view open : {"<a>", "<a><![CDATA[", "<a x='", "<a><!--", "<a><?p "}) {
            const std::string close = open == "<a>"            ? "</a>"
                                      : open == "<a><![CDATA[" ? "]]></a>"
                                      : open == "<a x='"       ? "'/>"
                                      : open == "<a><!--"      ? "--></a>"
                                                               : "?></a>";
            const std::string document = std::string(open) + std::string(c.bytes) + close;
            const XmlTrace trace = xml_trace(document);
            EXPECT_EQ(trace.fault, c.fault) << document;
            if (c.fault != F::kNone) {
                EXPECT_EQ(trace.offset, static_cast<std::int32_t>(open.size())) << document;
            }
        }
    }
}

// Names by the current rules: which characters may start and continue one.
TEST(XmlFaults, NameCharacters) {
    const struct {
        std::string_view name;
        bool accepted;
    } cases[] = {
        {"_:a", true},
        {"a-1.b", true},
        {"\xC3\x80", true},       // U+00C0
        {"\xC3\x97", false},      // U+00D7, the multiplication sign
        {"\xC3\xB7", false},      // U+00F7, the division sign
        {"a\xC2\xB7", true},      // U+00B7 continues a name ...
        {"\xC2\xB7", false},      // ... but cannot start one
        {"a\xCC\x80", true},      // U+0300 continues a name ...
        {"\xCC\x80", false},      // ... but cannot start one
        {"\xCD\xBE", false},      // U+037E, the Greek question mark
        {"\xE2\x80\x8C", true},   // U+200C
        {"a\xE2\x80\xBF", true},  // U+203F continues a name
        {"\xE2\x80\xBF", false},
        {"\xE3\x80\x80", false},             // U+3000, the ideographic space
        {"\xE3\x80\x81", true},              // U+3001
        {"\xEF\xB7\x90", false},             // U+FDD0, a noncharacter
        {"\xF0\x90\x80\x80", true},          // U+10000
        {"\xED\xA0\x80\xED\xB0\x80", true},  // U+10000 as surrogate halves
        {"\xF3\xB0\x80\x80", false},         // U+F0000, private use
        {"-a", false},
        {"1a", false},
    };
    for (const auto& c : cases) {
        const std::string document = "<" + std::string(c.name) + "/>";
        const XmlTrace trace = xml_trace(document);
        EXPECT_EQ(trace.fault == F::kNone, c.accepted) << document;
        if (c.accepted) {
            EXPECT_EQ(trace.events, "<" + std::string(c.name) + "></" + std::string(c.name) + ">");
        }
    }
}

TEST(XmlFaults, NestingAndAttributesAreBounded) {
    const auto nested = [](int depth) {
        std::string d;
        for (int i = 0; i < depth; ++i) d += "<e>";
        for (int i = 0; i < depth; ++i) d += "</e>";
        return d;
    };
    EXPECT_EQ(xml_trace(nested(kXmlMaxDepth)).fault, F::kNone);
    const XmlTrace deep = xml_trace(nested(kXmlMaxDepth + 1));
    EXPECT_EQ(deep.fault, F::kTooDeep);
    EXPECT_EQ(deep.offset, 3 * kXmlMaxDepth);

    const auto attributes = [](int count) {
        std::string d = "<a";
        for (int i = 0; i < count; ++i) d += " n" + std::to_string(i) + "=''";
        return d + "/>";
    };
    EXPECT_EQ(xml_trace(attributes(kXmlMaxAttributes)).fault, F::kNone);
    const std::string too_many = attributes(kXmlMaxAttributes + 1);
    const XmlTrace crowded = xml_trace(too_many);
    EXPECT_EQ(crowded.fault, F::kTooManyAttributes);
    EXPECT_EQ(crowded.offset, static_cast<std::int32_t>(too_many.rfind(" n") + 1));
}

// Each code has a name of its own; a value that is no code is named so.
TEST(XmlFaults, EveryCodeHasADistinctName) {
    std::set<std::string_view> names;
    for (int code = 0; code <= static_cast<int>(F::kMisplacedContent); ++code) {
        const std::string_view name = xml_fault_name(static_cast<XmlFault>(code));
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_NE(name, "unknown fault") << code;
        EXPECT_TRUE(names.insert(name).second) << code << " repeats " << name;
    }
    EXPECT_STREQ(xml_fault_name(F::kMalformedEncoding), "malformed encoding");
    EXPECT_STREQ(xml_fault_name(static_cast<XmlFault>(static_cast<int>(F::kMisplacedContent) + 1)), "unknown fault");
    EXPECT_STREQ(xml_fault_name(static_cast<XmlFault>(-1)), "unknown fault");
}

// Every proper prefix of a document that ends with its root's end tag is
// refused: the document ends early, or the cut splits a character.
TEST(XmlFaults, EveryPrefixIsRefusedWithinItsLength) {
    const std::string_view documents[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding='UTF-8' standalone='yes' ?>\n"
        "<!-- c --><?pi data?><RECKONER-INTERFACE a='&lt;&#x41;' b=\"x\">"
        "<RI-OPERAND-1> 12 </RI-OPERAND-1>&amp;&#65;\r\n<![CDATA[+]]><e/>"
        "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xA0\xBD\xED\xB8\x80<!-- - - -->"
        "<?p?></RECKONER-INTERFACE >",
        "<?xml version='1.0'?><a/>",
    };
    for (const std::string_view document : documents) {
        for (std::size_t n = 0; n <= document.size(); ++n) {
            const auto exact = std::make_unique<char[]>(n);
            std::copy_n(document.data(), n, exact.get());
            const XmlTrace trace = xml_trace({exact.get(), n});
            if (n == document.size()) {
                EXPECT_EQ(trace.fault, F::kNone);
                continue;
            }
            // A cut character is at most six bytes: two surrogate halves.
            const auto start = static_cast<std::size_t>(trace.offset);
            const bool splits_character = trace.fault == F::kMalformedEncoding && start < n && n < start + 6 &&
                                          static_cast<unsigned char>(document[start]) >= 0xC0;
            if (!splits_character) {
                EXPECT_EQ(trace.fault, F::kUnexpectedEnd) << document.substr(0, n);
                EXPECT_EQ(trace.offset, static_cast<std::int32_t>(n)) << document.substr(0, n);
            }
        }
    }
}

}  // namespace
}  // namespace ostrakon
