// What each parse event does to the fields a request sets: the whole
// definition of the request format. Only character content inside
// RI-OPERAND-1, RI-OPERAND-2 and RI-OPERATION has an effect. An input
// element's value is its whole text: every piece the parser delivers from
// its start tag to its end tag or its first child element, in order; after
// each piece the field holds the value of the text so far. So a request
// means the same however the parser divides its content (at references,
// CDATA sections, comments, processing instructions and line ends).
#include <cstring>
#include <string_view>

#include "request/xml2calc.h"
#include "runtime/numbers.h"

namespace ostrakon {
namespace {

// The input element whose content is being read.
enum class OpenElement : std::uint8_t { none, operand_1, operand_2, operation, other };

// The three input names have one length and one first part.
OpenElement element_named(std::string_view name) {
    constexpr std::string_view kStem = "RI-OPERA";
    if (name.size() != 12 || std::memcmp(name.data(), kStem.data(), kStem.size()) != 0) return OpenElement::other;
    const std::string_view end = name.substr(kStem.size());
    if (end == "ND-1") return OpenElement::operand_1;
    if (end == "ND-2") return OpenElement::operand_2;
    if (end == "TION") return OpenElement::operation;
    return OpenElement::other;
}

// The text so far of the open element, and the fields the request has set.
class ElementText {
public:
    explicit ElementText(RequestFields& fields) : fields_(fields) {}

    void start(std::string_view name) {
        open_ = element_named(name);
        number_ = {};
        operation_taken_ = false;
    }
    void end() { open_ = OpenElement::none; }

    void add(std::string_view piece) {
        switch (open_) {
            case OpenElement::operand_1:
                number_.feed(piece);
                fields_.operand_1 = number_.value();
                break;
            case OpenElement::operand_2:
                number_.feed(piece);
                fields_.operand_2 = number_.value();
                break;
            case OpenElement::operation:
                // Only the text's first byte counts.
                if (!operation_taken_ && !piece.empty()) {
                    fields_.operation = piece.front();
                    operation_taken_ = true;
                }
                break;
            case OpenElement::none:
            case OpenElement::other: break;
        }
    }

private:
    RequestFields& fields_;
    OpenElement open_ = OpenElement::none;
    NumberReader number_;
    bool operation_taken_ = false;
};

// True when the parser read the document to its end.
bool parse_into(ElementText& text, XmlPullParser& parser) {
    for (;;) {
        switch (parser.next()) {
            case XmlEvent::kStartOfElement: text.start(parser.text()); break;
            case XmlEvent::kContentCharacters: text.add(parser.text()); break;
            case XmlEvent::kEndOfElement: text.end(); break;
            case XmlEvent::kStartOfDocument: break;
            case XmlEvent::kEndOfDocument: return true;
            case XmlEvent::kException: return false;
        }
    }
}

}  // namespace

RequestFields read_request(XmlPullParser& parser, const char* document, std::int32_t length) {
    RequestFields fields;
    // A length the buffer cannot hold is rejected unread: the parser must
    // not read past the buffer, nor see a cut request.
    if (length < 0 || static_cast<std::size_t>(length) > kExchangeBufferSize) return fields;
    ElementText text(fields);
    parser.begin(document, length);
    fields.accepted = parse_into(text, parser);
    return fields;
}

}  // namespace ostrakon
