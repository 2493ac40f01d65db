// What each parse event does to the record: the whole definition of the
// request format. Only character content inside RI-OPERAND-1, RI-OPERAND-2
// and RI-OPERATION has an effect. An input element's value is its whole
// text: every piece the parser delivers from its start tag to its end tag or
// its first child element, in order; after each piece the field holds the
// value of the text so far. So a request means the same however the parser
// divides its content (at references, CDATA sections, comments, processing
// instructions and line ends).
#include <cstring>
#include <string_view>

#include "request/reading.h"
#include "runtime/numbers.h"

namespace ostrakon::request {
namespace {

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

// The text so far of the open element; a new request starts with none.
class ElementText {
public:
    explicit ElementText(LibraryState& state) : state_(state) {}

    void start(std::string_view name) {
        state_.open_element = element_named(name);
        number_ = {};
        operation_taken_ = false;
    }
    void end() { state_.open_element = OpenElement::none; }

    void add(std::string_view piece) {
        switch (state_.open_element) {
            case OpenElement::operand_1:
                number_.feed(piece);
                set_ri_operand_1(state_.record, number_.value());
                break;
            case OpenElement::operand_2:
                number_.feed(piece);
                set_ri_operand_2(state_.record, number_.value());
                break;
            case OpenElement::operation:
                // Only the text's first byte counts.
                if (!operation_taken_ && !piece.empty()) {
                    set_ri_operation(state_.record, piece.front());
                    operation_taken_ = true;
                }
                break;
            case OpenElement::none:
            case OpenElement::other:
                break;
        }
    }

private:
    LibraryState& state_;
    NumberReader number_;
    bool operation_taken_ = false;
};

}  // namespace

bool read_request(LibraryState& state, XmlPullParser& parser, const char* document, std::int32_t length) {
    ElementText text(state);
    parser.begin(document, length);
    for (;;) {
        switch (parser.next()) {
            case XmlEvent::kStartOfElement:
                text.start(parser.text());
                break;
            case XmlEvent::kContentCharacters:
                text.add(parser.text());
                break;
            case XmlEvent::kEndOfElement:
                text.end();
                break;
            case XmlEvent::kStartOfDocument:
                break;
            case XmlEvent::kEndOfDocument:
                return true;
            case XmlEvent::kException:
                return false;
        }
    }
}

}  // namespace ostrakon::request
