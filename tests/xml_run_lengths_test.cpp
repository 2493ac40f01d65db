// Runs of every length up to a few machine words, each ended by every kind
// of byte that can end it: text, names, end tags and attribute values are
// read a byte, eight bytes or a word at a time depending on their length,
// and each way must end the run at the same byte. Every document sits in a
// buffer of its exact size, so that a sanitizer sees any read past its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml_trace.h"
#include "xml/xml_chars.h"

namespace ostrakon {
namespace {

using F = XmlFault;

constexpr std::size_t kLongestRun = 40;

XmlTrace exact_trace(const std::string& document) {
    const auto exact = std::make_unique<char[]>(document.size());
    std::copy(document.begin(), document.end(), exact.get());
    return xml_trace({exact.get(), document.size()});
}

// n printable characters, no two neighbours alike, none that ends a run.
std::string run_of(std::size_t n, std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789 .,;:!?=>'\"") {
    std::string run;
    for (std::size_t i = 0; i < n; ++i) run += alphabet[i % alphabet.size()];
    return run;
}

std::string in_root(const std::string& content) { return "<a>" + content + "</a>"; }

std::int32_t offset(std::size_t at) { return static_cast<std::int32_t>(at); }

void expect_fault(const std::string& document, XmlFault fault, std::size_t at) {
    const XmlTrace trace = exact_trace(document);
    EXPECT_EQ(trace.fault, fault);
    EXPECT_EQ(trace.offset, offset(at));
}

TEST(XmlRunLengths, TextEndsAtItsStop) {
    for (std::size_t n = 0; n <= kLongestRun; ++n) {
        const std::string text = run_of(n);
        const std::string run = n == 0 ? "" : "[" + text + "]";
        SCOPED_TRACE("text of " + std::to_string(n) + " bytes");
        EXPECT_EQ(exact_trace(in_root(text)).events, "<a>" + run + "</a>");
        EXPECT_EQ(exact_trace(in_root(text + "&amp;")).events, "<a>" + run + "[&]</a>");
        EXPECT_EQ(exact_trace(in_root(text + "\r\n")).events, "<a>" + run + "[\n]</a>");
        EXPECT_EQ(exact_trace(in_root(text + "\r")).events, "<a>" + run + "[\n]</a>");
        EXPECT_EQ(exact_trace(in_root(text + "]x")).events, "<a>[" + text + "]x]</a>");
        EXPECT_EQ(exact_trace(in_root(text + "\t\n" + text)).events, "<a>[" + text + "\t\n" + text + "]</a>");
        EXPECT_EQ(exact_trace(in_root(text + "\xC3\xA9" + text)).events, "<a>[" + text + "\xC3\xA9" + text + "]</a>");
        EXPECT_EQ(exact_trace(in_root(text + "\x7F")).events, "<a>[" + text + "\x7F]</a>");

        expect_fault(in_root(text + "]]>"), F::kCdataEndInContent, 3 + n);
        expect_fault(in_root(text + "\x01"), F::kForbiddenCharacter, 3 + n);
        expect_fault("<a>" + text + "\xC3", F::kMalformedEncoding, 3 + n);
        expect_fault("<a>" + text, F::kUnexpectedEnd, 3 + n);
    }
}

TEST(XmlRunLengths, CommentsEndAtTheirStop) {
    for (std::size_t n = 0; n <= kLongestRun; ++n) {
        const std::string text = run_of(n, "abc 123=/><&]?'\"");
        const std::string comment = "<a><!--" + text;
        SCOPED_TRACE("comment of " + std::to_string(n) + " bytes");
        EXPECT_EQ(exact_trace(comment + "--></a>").events, "<a></a>");
        EXPECT_EQ(exact_trace(comment + "-" + text + "\t\n\xC3\xA9" + text + "--></a>").events, "<a></a>");

        expect_fault(comment + "--" + text + "--></a>", F::kBadComment, comment.size());
        expect_fault(comment + "\x01--></a>", F::kForbiddenCharacter, comment.size());
        expect_fault(comment, F::kUnexpectedEnd, comment.size());
    }
}

// Every byte value after runs of every class that may be long, of every
// length up to three wide steps: the run goes on over a byte of its class
// and ends at any other, as the table says, whichever step reads it.
TEST(XmlRunLengths, EveryByteEndsALongRunOrContinuesIt) {
    const std::uint8_t classes[] = {xml_byte::kText, xml_byte::kValue, xml_byte::kCdata, xml_byte::kComment,
                                    xml_byte::kPi};
    for (const std::uint8_t cls : classes) {
        for (std::size_t n = 0; n <= 48; ++n) {
            for (unsigned b = 0; b < 256; ++b) {
                const std::string text = run_of(n, "abc 123=/>") + static_cast<char>(b) + run_of(20, "xyz.;");
                const auto exact = std::make_unique<unsigned char[]>(text.size());
                std::copy(text.begin(), text.end(), exact.get());
                const unsigned char* const end = exact.get() + text.size();
                const unsigned char* expected = exact.get();
                while (expected != end && xml_byte_is(*expected, cls)) ++expected;
                SCOPED_TRACE(::testing::Message() << "class " << int{cls} << ", " << n << " bytes, then " << b);
                EXPECT_EQ(xml_skip_long_run(exact.get(), end, cls), expected);
                if (cls == xml_byte::kText) {
                    EXPECT_EQ(xml_skip_text(exact.get(), end), expected);
                }
            }
        }
    }
}

TEST(XmlRunLengths, NamesEndAtTheirStop) {
    for (std::size_t n = 1; n <= kLongestRun; ++n) {
        const std::string name = run_of(n, "Na1-._:bZ");
        const std::string element = "<" + name + ">";
        const std::string events = "<" + name + "></" + name + ">";
        SCOPED_TRACE("name of " + std::to_string(n) + " bytes");
        EXPECT_EQ(exact_trace(element + "</" + name + ">").events, events);
        EXPECT_EQ(exact_trace("<" + name + "/>").events, events);
        EXPECT_EQ(exact_trace("<" + name + " x='1'></" + name + " >").events, events);
        EXPECT_EQ(exact_trace("<" + name + "\xC3\xA9></" + name + "\xC3\xA9>").events,
                  "<" + name + "\xC3\xA9></" + name + "\xC3\xA9>");
        EXPECT_EQ(exact_trace("<r><" + name + ">&" + name + ";</r>").fault, F::kUndeclaredEntity);

        expect_fault("<" + name + "<", F::kBadStartTag, 1 + n);
        expect_fault("<" + name, F::kUnexpectedEnd, 1 + n);
    }
}

// Every byte value after names of every length up to two words: a name
// character continues the name, any other ASCII byte ends it, a byte from
// 0x80 up asks for the slow reading.
TEST(XmlRunLengths, EveryByteEndsANameOrContinuesIt) {
    for (std::size_t n = 0; n <= 17; ++n) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string text = "N" + run_of(n, "Na1-._:bZ") + static_cast<char>(b) + ">" + std::string(16, ' ');
            const auto* const first = reinterpret_cast<const unsigned char*>(text.data());
            const unsigned char* const end = xml_ascii_name_end(first, first + text.size());
            SCOPED_TRACE(::testing::Message() << "name of " << n + 1 << " bytes, then byte " << b);
            if (b >= 0x80) {
                EXPECT_EQ(end, nullptr);
            } else {
                const bool continues = xml_byte_is(static_cast<unsigned char>(b), xml_byte::kName);
                EXPECT_EQ(end, first + n + (continues ? 2 : 1));
            }
        }
    }
}

// The end tag is compared with its start tag's name in place: a difference
// at any byte, a name one byte longer, and a name cut short by the end.
TEST(XmlRunLengths, EndTagsMatchTheirStartTagByteForByte) {
    for (std::size_t n = 1; n <= kLongestRun; ++n) {
        const std::string name = run_of(n, "Na1-._:bZ");
        const std::string element = "<" + name + ">";
        const std::int32_t end_name = offset(element.size() + 2);
        SCOPED_TRACE("name of " + std::to_string(n) + " bytes");
        for (std::size_t i = 0; i < n; ++i) {
            std::string other = name;
            other[i] = other[i] == 'Q' ? 'R' : 'Q';
            const XmlTrace mismatch = exact_trace(element + "</" + other + ">");
            EXPECT_EQ(mismatch.fault, F::kMismatchedEndTag) << other;
            EXPECT_EQ(mismatch.offset, end_name) << other;
        }
        const XmlTrace longer = exact_trace(element + "</" + name + "x>");
        EXPECT_EQ(longer.fault, F::kMismatchedEndTag);
        EXPECT_EQ(longer.offset, end_name);
        expect_fault(element + "</" + name, F::kUnexpectedEnd, element.size() + 2 + n);
        expect_fault(element + "</" + name + " x>", F::kBadEndTag, element.size() + 3 + n);
    }
}

TEST(XmlRunLengths, AttributeValuesEndAtTheirQuote) {
    for (std::size_t n = 0; n <= kLongestRun; ++n) {
        const std::string value = run_of(n, "abc 123=/>-");
        const std::string tag = "<a x=\"" + value;
        SCOPED_TRACE("value of " + std::to_string(n) + " bytes");
        EXPECT_EQ(exact_trace(tag + "\"/>").events, "<a></a>");
        EXPECT_EQ(exact_trace(tag + "'" + value + "\"/>").events, "<a></a>");
        EXPECT_EQ(exact_trace(tag + "&amp;" + value + "\"/>").events, "<a></a>");
        EXPECT_EQ(exact_trace(tag + "\xC3\xA9\"/>").events, "<a></a>");
        EXPECT_EQ(exact_trace("<a x = '" + value + "'/>").events, "<a></a>");

        expect_fault(tag + "<\"/>", F::kBadAttribute, tag.size());
        expect_fault(tag + "\x01\"/>", F::kForbiddenCharacter, tag.size());
        expect_fault(tag, F::kUnexpectedEnd, tag.size());
    }
}

}  // namespace
}  // namespace ostrakon
