// The driver's response: the writer's own preparation and output functions
// on the record's fields, with the tags of the seven pieces known when the
// program is built.
#include "request/response.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "request/xml2calc.h"
#include "xmlwriter/output.h"

namespace ostrakon::request {
namespace {

using xmlchk::AlphanumericForm;
using xmlchk::ByteOutput;
using xmlchk::Content;
using xmlchk::ElementName;

// A field's element: its name as the writer measures it and its tags.
struct Element {
    std::string_view name;
    std::string_view start, end;

    ElementName writer_name() const {
        return {reinterpret_cast<const std::uint8_t*>(name.data()), name.size(), xmlchk::NamePrefix::none};
    }
};

constexpr std::string_view kRootStart = "<RECKONER-INTERFACE>";
constexpr std::string_view kRootEnd = "</RECKONER-INTERFACE>";
constexpr Element kOperand1{"RI-OPERAND-1", "<RI-OPERAND-1>", "</RI-OPERAND-1>"};
constexpr Element kOperand2{"RI-OPERAND-2", "<RI-OPERAND-2>", "</RI-OPERAND-2>"};
constexpr Element kOperationElement{"RI-OPERATION", "<RI-OPERATION>", "</RI-OPERATION>"};
constexpr Element kResultElement{"RI-RESULT", "<RI-RESULT>", "</RI-RESULT>"};
constexpr Element kMessage{"RI-RESULT-MESSAGE", "<RI-RESULT-MESSAGE>", "</RI-RESULT-MESSAGE>"};

constexpr bool tags_match(const Element& e) {
    return e.start.size() == e.name.size() + 2 && e.end.size() == e.name.size() + 3;
}
static_assert(tags_match(kOperand1) && tags_match(kOperand2) && tags_match(kOperationElement) &&
              tags_match(kResultElement) && tags_match(kMessage));

// The longest response: both operands and the result at their widest, and
// the two character fields in hex form (2 digits a byte, "hex." in each
// tag). It fits the buffer from position 0, so no piece is refused for room.
constexpr std::uint64_t hex_element_size(const Element& e, std::uint64_t bytes) {
    return 2 * e.name.size() + 13 + 2 * bytes;
}
constexpr std::uint64_t kLongestResponse =
    kRootStart.size() + kOperand1.start.size() + 11 + kOperand1.end.size() + kOperand2.start.size() + 11 +
    kOperand2.end.size() + hex_element_size(kOperationElement, kOperation.width) + kResultElement.start.size() +
    20 + kResultElement.end.size() + hex_element_size(kMessage, kResultMessage.width) + kRootEnd.size();
static_assert(kLongestResponse <= kExchangeBufferSize);

std::uint64_t numeric_size(const Element& e, std::size_t digits) { return e.start.size() + digits + e.end.size(); }

std::uint64_t character_size(const Element& e, const Content& content) {
    return xmlchk::element_size(e.writer_name(), content);
}

// Whether `whole` is the parts one after another.
constexpr bool joins(std::string_view whole, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        if (!whole.starts_with(part)) return false;
        whole.remove_prefix(part.size());
    }
    return whole.empty();
}

// The tags that always stand side by side, each run written with one copy.
constexpr std::string_view kHead = "<RECKONER-INTERFACE><RI-OPERAND-1>";
constexpr std::string_view kBetweenOperands = "</RI-OPERAND-1><RI-OPERAND-2>";
// Around an operation byte that goes out as it is.
constexpr std::string_view kBeforeOperation = "</RI-OPERAND-2><RI-OPERATION>";
constexpr std::string_view kAfterOperation = "</RI-OPERATION><RI-RESULT>";
static_assert(joins(kHead, {kRootStart, kOperand1.start}));
static_assert(joins(kBetweenOperands, {kOperand1.end, kOperand2.start}));
static_assert(joins(kBeforeOperation, {kOperand2.end, kOperationElement.start}));
static_assert(joins(kAfterOperation, {kOperationElement.end, kResultElement.start}));

// The calculator's messages, as its record holds them (space-filled), and
// all that follows the result's digits in a response that shows one. Every
// record the calculator has run on holds one of them, so a message is
// recognised first, and only another is checked and scanned.
using MessageImage = std::array<std::uint8_t, kResultMessage.width>;

struct KnownMessage {
    std::string_view text;
    std::string_view tail;
    MessageImage image;
};

constexpr KnownMessage known_message(std::string_view text, std::string_view tail) {
    KnownMessage m{text, tail, {}};
    m.image.fill(' ');
    for (std::size_t i = 0; i < text.size(); ++i) m.image[i] = static_cast<std::uint8_t>(text[i]);
    return m;
}

constexpr KnownMessage kKnownMessages[] = {
    known_message(kCompletedMessage,
                  "</RI-RESULT><RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"),
    known_message(kOverflowMessage,
                  "</RI-RESULT><RI-RESULT-MESSAGE>Numeric overflow occurred</RI-RESULT-MESSAGE></RECKONER-INTERFACE>"),
};

// Text of two bytes or more, plain ASCII (no control byte, none that an
// entity replaces), not ending in a space: the multi-byte check judges it 1
// and its content is the text itself, neither trimmed nor escaped, which is
// what check_and_prepare_characters finds for it.
constexpr bool plain_text(std::string_view text) {
    if (text.size() < 2 || text.size() > kResultMessage.width || text.back() == ' ') return false;
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80 || !xmlchk::kPlainByte[b]) return false;
    }
    return true;
}

constexpr bool well_known(const KnownMessage& m) {
    return plain_text(m.text) &&
           joins(m.tail, {kResultElement.end, kMessage.start, m.text, kMessage.end, kRootEnd});
}
static_assert(well_known(kKnownMessages[0]) && well_known(kKnownMessages[1]));

// Whether the field holds the image, compared a word at a time.
bool holds(const std::uint8_t* field, const MessageImage& image) {
    static_assert(kResultMessage.width % 8 == 0);
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < image.size(); i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, field + i, 8);
        std::memcpy(&b, image.data() + i, 8);
        differ |= a ^ b;
    }
    return differ == 0;
}

// Inline, so that each tag is copied with its constant length.
inline std::uint8_t* put(std::uint8_t* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The number goes out in decimal, as the writer writes an as-is numeric
// item: unchanged.
inline std::uint8_t* put_decimal(std::uint8_t* at, std::int64_t value, std::size_t size) {
    rts_write_decimal(value, reinterpret_cast<char*>(at), size);
    return at + size;
}

// The element is a template argument so that its tags' lengths are constants.
template <const Element& E>
std::uint8_t* put_characters(std::uint8_t* at, const Content& content) {
    if (content.hex_form) return xmlchk::put_element<AlphanumericForm>(ByteOutput(at), E.writer_name(), content).at();
    at = put(at, E.start);
    at = xmlchk::put_content<AlphanumericForm>(ByteOutput(at), content).at();
    return put(at, E.end);
}

// A tail is copied with its constant length, inline, as each tag is.
std::uint8_t* put_known_tail(std::uint8_t* at, std::int8_t known) {
    static_assert(std::size(kKnownMessages) == 2);
    return known == 0 ? put(at, kKnownMessages[0].tail) : put(at, kKnownMessages[1].tail);
}

const std::uint8_t* field_bytes(const ReckonerInterface& record, RecordField f) { return &record[f.offset]; }

}  // namespace

void Response::prepare(xmlchk::WriterState& writer) {
    accepted_ = true;
    operand_1_ = {ri_operand_1(record_), rts_decimal_size(ri_operand_1(record_))};
    operand_2_ = {ri_operand_2(record_), rts_decimal_size(ri_operand_2(record_))};
    result_ = {ri_result(record_), rts_decimal_size(ri_result(record_))};
    // One byte: never offered to the multi-byte check. Its content is made
    // again when it is written, unless it goes out as it is.
    const Content operation = operation_content();
    operation_as_is_ = !operation.hex_form && operation.escape_count == 0;
    length_ = kRootStart.size() + numeric_size(kOperand1, operand_1_.size) + numeric_size(kOperand2, operand_2_.size) +
              character_size(kOperationElement, operation) + numeric_size(kResultElement, result_.size);
    prepare_message(writer.return_code);
    if (!message_refused_) length_ += character_size(kMessage, message_) + kRootEnd.size();
    writer.position = length_;
}

void Response::prepare_message(std::int32_t& return_code) {
    const std::uint8_t* message = field_bytes(record_, kResultMessage);
    for (std::size_t i = 0; i < std::size(kKnownMessages); ++i) {
        const KnownMessage& known = kKnownMessages[i];
        if (holds(message, known.image)) {
            return_code = 1;
            message_ = Content{};
            message_.first = message;
            message_.length = known.text.size();
            message_refused_ = false;
            known_message_ = static_cast<std::int8_t>(i);
            return;
        }
    }
    known_message_ = kNoKnownMessage;
    message_refused_ = !xmlchk::check_and_prepare_characters(message, kResultMessage.width, return_code, message_);
}

void Response::prepare_rejection(xmlchk::WriterState& writer) {
    accepted_ = false;
    length_ = kRootStart.size();
    writer.position = length_;
}

std::uint64_t Response::write(char* out) const {
    auto* const first = reinterpret_cast<std::uint8_t*>(out);
    if (!accepted_) {
        put(first, kRootStart);
        return length_;
    }
    return static_cast<std::uint64_t>(write_record(first) - first);
}

std::uint8_t* Response::write_record(std::uint8_t* at) const {
    at = put(at, kHead);
    at = put_decimal(at, operand_1_.value, operand_1_.size);
    at = put(at, kBetweenOperands);
    at = put_decimal(at, operand_2_.value, operand_2_.size);
    at = put_operation(at);
    at = put_decimal(at, result_.value, result_.size);
    if (known_message_ != kNoKnownMessage) return put_known_tail(at, known_message_);
    at = put(at, kResultElement.end);
    if (message_refused_) return at;
    at = put_characters<kMessage>(at, message_);
    return put(at, kRootEnd);
}

// From the second operand's end tag to the result's start tag. An operation
// byte that needs neither an entity nor hex form, the usual one, goes out
// between two constant runs.
std::uint8_t* Response::put_operation(std::uint8_t* at) const {
    if (operation_as_is_) {
        at = put(at, kBeforeOperation);
        *at++ = record_[kOperation.offset];
        return put(at, kAfterOperation);
    }
    at = put(at, kOperand2.end);
    at = put_characters<kOperationElement>(at, operation_content());
    return put(at, kResultElement.start);
}

xmlchk::Content Response::operation_content() const {
    return xmlchk::prepare_single_byte(field_bytes(record_, kOperation));
}

}  // namespace ostrakon::request
