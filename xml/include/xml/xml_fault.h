// The parser's fault codes: what stopped a parse, one code per kind of
// fault, with the byte offset the parser reports beside it.
#pragma once

#include <cstdint>

namespace ostrakon {

// Fault codes, one per kind of fault; the status word of an "EXCEPTION"
// event. The fault offset is the byte offset of the first byte at which the
// document cannot go on, unless a line says otherwise.
enum class XmlFault : std::int32_t {
    kNone = 0,
    kInvalidArguments = 1,          // negative length, or no document with a positive
                                    // length; offset 0
    kMalformedEncoding = 2,         // not UTF-8: a bad, truncated or overlong sequence
                                    // (C0 80 included), a lone surrogate half, a value
                                    // past U+10FFFF; offset of the sequence's first byte
    kForbiddenCharacter = 3,        // a code point XML does not allow (controls,
                                    // U+FFFE, U+FFFF); offset of the character
    kDoctypeRefused = 4,            // a document type declaration; offset of its "<"
    kUnexpectedEnd = 5,             // the document ends inside markup or before its
                                    // root element is closed (an empty document
                                    // included); offset = the length
    kBadXmlDeclaration = 6,         // a malformed XML declaration
    kBadProcessingInstruction = 7,  // no white space after the target, or a
                                    // target reserved as "xml" in any case (offset of
                                    // the target), the declaration's target included
                                    // when it is not at the start
    kBadComment = 8,                // "--" inside a comment
    kBadMarkup = 9,                 // "<!" that starts no comment, no CDATA section in
                                    // content and no document type declaration in the
                                    // prolog
    kBadName = 10,                  // a name is required and none starts here: after
                                    // "<", "</", "<?" or "&", or as an attribute
    kBadStartTag = 11,              // a start tag goes on with something that is no
                                    // attribute, no "/>" and no ">"
    kBadAttribute = 12,             // no "=" or no quote after an attribute's name,
                                    // or a "<" in its value
    kDuplicateAttribute = 13,       // offset of the repeated attribute's name
    kTooManyAttributes = 14,        // more than kXmlMaxAttributes in one start tag;
                                    // offset of the first one too many
    kBadEndTag = 15,                // an end tag goes on with something other than
                                    // white space and ">"
    kMismatchedEndTag = 16,         // offset of the end tag's name
    kTooDeep = 17,                  // nested deeper than kXmlMaxDepth; offset of the
                                    // start tag's "<"
    kBadReference = 18,             // no ";" after a reference's name or digits, no
                                    // digits, or a character reference to a code point
                                    // XML does not allow; offset of "&"
    kUndeclaredEntity = 19,         // a named reference other than lt, gt, amp, apos,
                                    // quot; offset of "&"
    kCdataEndInContent = 20,        // "]]>" in character content
    kMisplacedContent = 21,         // character data, a reference, a CDATA section or
                                    // an end tag outside the root element, or a
                                    // second root element
};

// The fault's name for messages and test output, such as "malformed
// encoding"; "unknown fault" for a value that is no code.
const char* xml_fault_name(XmlFault fault);

inline constexpr std::int32_t kXmlMaxDepth = 256;
inline constexpr std::int32_t kXmlMaxAttributes = 256;

}  // namespace ostrakon
