// The driver's response: the writer's own preparation and output functions
// on the record's fields, with the tags of the seven pieces known when the
// program is built.
#include "request/response.h"

#include <cstring>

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

// Inline, so that each tag is copied with its constant length.
inline std::uint8_t* put(std::uint8_t* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The number goes out in decimal, as the writer writes an as-is numeric
// item: unchanged. The element is a template argument so that its tags'
// lengths are constants.
template <const Element& E>
std::uint8_t* put_numeric(std::uint8_t* at, std::int64_t value, std::size_t size) {
    at = put(at, E.start);
    rts_write_decimal(value, reinterpret_cast<char*>(at), size);
    return put(at + size, E.end);
}

template <const Element& E>
std::uint8_t* put_characters(std::uint8_t* at, const Content& content) {
    if (content.hex_form) return xmlchk::put_element<AlphanumericForm>(ByteOutput(at), E.writer_name(), content).at();
    at = put(at, E.start);
    at = xmlchk::put_content<AlphanumericForm>(ByteOutput(at), content).at();
    return put(at, E.end);
}

const std::uint8_t* field_bytes(const ReckonerInterface& record, RecordField f) { return &record[f.offset]; }

}  // namespace

void Response::prepare(xmlchk::WriterState& writer) {
    accepted_ = true;
    operand_1_ = {ri_operand_1(record_), rts_decimal_size(ri_operand_1(record_))};
    operand_2_ = {ri_operand_2(record_), rts_decimal_size(ri_operand_2(record_))};
    result_ = {ri_result(record_), rts_decimal_size(ri_result(record_))};
    // One byte: never offered to the multi-byte check.
    operation_ = xmlchk::prepare_characters<AlphanumericForm>(field_bytes(record_, kOperation), kOperation.width,
                                                              false);
    length_ = kRootStart.size() + numeric_size(kOperand1, operand_1_.size) + numeric_size(kOperand2, operand_2_.size) +
              character_size(kOperationElement, operation_) + numeric_size(kResultElement, result_.size);
    const std::uint8_t* message = field_bytes(record_, kResultMessage);
    message_refused_ =
        !xmlchk::check_and_prepare_characters(message, kResultMessage.width, writer.return_code, message_);
    if (!message_refused_) length_ += character_size(kMessage, message_) + kRootEnd.size();
    writer.position = length_;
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
    at = put(at, kRootStart);
    at = put_numeric<kOperand1>(at, operand_1_.value, operand_1_.size);
    at = put_numeric<kOperand2>(at, operand_2_.value, operand_2_.size);
    at = put_characters<kOperationElement>(at, operation_);
    at = put_numeric<kResultElement>(at, result_.value, result_.size);
    if (message_refused_) return at;
    at = put_characters<kMessage>(at, message_);
    return put(at, kRootEnd);
}

}  // namespace ostrakon::request
