// The driver's response: the record's fields measured and written as the
// writer's calls would write them, with the tags of the seven pieces and the
// calculator's two messages known when the program is built.
#include "request/response.h"

#include <cstring>
#include <initializer_list>

#include "request/response_layout.h"
#include "request/xml2calc.h"
#include "runtime/numbers.h"
#include "xmlwriter/pieces.h"

namespace ostrakon::request {
namespace {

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

namespace layout = response_layout;

// Whether `whole` is the parts one after another.
constexpr bool joins(std::string_view whole, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        if (!whole.starts_with(part)) return false;
        whole.remove_prefix(part.size());
    }
    return whole.empty();
}

// The tags are spelled out, so that each is copied with its constant length,
// and checked against the layout's names.
constexpr std::string_view kRootStart = "<RECKONER-INTERFACE>";
constexpr std::string_view kRootEnd = "</RECKONER-INTERFACE>";
static_assert(joins(kRootStart, {"<", layout::kRoot, ">"}) && joins(kRootEnd, {"</", layout::kRoot, ">"}));
constexpr Element kOperand1{layout::kOperand1Field.name, "<RI-OPERAND-1>", "</RI-OPERAND-1>"};
constexpr Element kOperand2{layout::kOperand2Field.name, "<RI-OPERAND-2>", "</RI-OPERAND-2>"};
constexpr Element kOperationElement{layout::kOperationField.name, "<RI-OPERATION>", "</RI-OPERATION>"};
constexpr Element kResultElement{layout::kResultField.name, "<RI-RESULT>", "</RI-RESULT>"};
constexpr Element kMessage{layout::kMessageField.name, "<RI-RESULT-MESSAGE>", "</RI-RESULT-MESSAGE>"};

constexpr bool tags_match(const Element& e) {
    return joins(e.start, {"<", e.name, ">"}) && joins(e.end, {"</", e.name, ">"});
}
static_assert(tags_match(kOperand1) && tags_match(kOperand2) && tags_match(kOperationElement) &&
              tags_match(kResultElement) && tags_match(kMessage));

// The longest response: both operands and the result at their widest, the
// operation in hex form and the longer message. It fits the buffer from
// position 0, so no piece is refused for room.
constexpr std::uint64_t kLongestResponse =
    kRootStart.size() + kOperand1.start.size() + 11 + kOperand1.end.size() + kOperand2.start.size() + 11 +
    kOperand2.end.size() + 2 * kOperationElement.name.size() + 15 + kResultElement.start.size() + 20 +
    kResultElement.end.size() + kMessage.start.size() + kResultMessage.width + kMessage.end.size() + kRootEnd.size();
static_assert(kLongestResponse <= kExchangeBufferSize);

// An element whose content, `length` bytes, goes out as it is.
std::uint64_t as_is_size(const Element& e, std::size_t length) { return e.start.size() + length + e.end.size(); }

std::uint64_t character_size(const Element& e, const Content& content) {
    return xmlchk::element_size(e.writer_name(), content);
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

// All that follows the result's digits, for each of the calculator's
// messages: the record holds the one its code names, space-filled, and the
// writer writes it trimmed, with nothing to escape.
constexpr std::string_view kCompletedTail =
    "</RI-RESULT><RI-RESULT-MESSAGE>Completed successfully</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";
constexpr std::string_view kOverflowTail =
    "</RI-RESULT><RI-RESULT-MESSAGE>Numeric overflow occurred</RI-RESULT-MESSAGE></RECKONER-INTERFACE>";

// Letters and single spaces between words: the writer neither trims, escapes
// nor writes in hex any of it.
constexpr bool plain_words(std::string_view text) {
    if (text.size() < 2 || text.front() == ' ' || text.back() == ' ') return false;
    for (const char c : text) {
        if (c != ' ' && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}
static_assert(plain_words(kCompletedMessage) && plain_words(kOverflowMessage));
static_assert(joins(kCompletedTail, {kResultElement.end, kMessage.start, kCompletedMessage, kMessage.end, kRootEnd}));
static_assert(joins(kOverflowTail, {kResultElement.end, kMessage.start, kOverflowMessage, kMessage.end, kRootEnd}));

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

const std::uint8_t* field_bytes(const ReckonerInterface& record, RecordField f) { return &record[f.offset]; }

}  // namespace

void Response::prepare(xmlchk::WriterState& writer, std::int32_t reckoner_code) {
    accepted_ = true;
    operand_1_ = {ri_operand_1(record_), rts_decimal_size(ri_operand_1(record_))};
    operand_2_ = {ri_operand_2(record_), rts_decimal_size(ri_operand_2(record_))};
    result_ = {ri_result(record_), rts_decimal_size(ri_result(record_))};
    // One byte: never offered to the multi-byte check. Its content is made
    // again when it is written, unless it goes out as it is.
    const Content operation = xmlchk::prepare_single_byte(field_bytes(record_, kOperation));
    operation_as_is_ = !operation.hex_form && operation.escape_count == 0;
    overflow_ = reckoner_code == kReckonerOverflow;
    const std::string_view message = overflow_ ? kOverflowMessage : kCompletedMessage;
    length_ = kRootStart.size() + as_is_size(kOperand1, operand_1_.size) + as_is_size(kOperand2, operand_2_.size) +
              character_size(kOperationElement, operation) + as_is_size(kResultElement, result_.size) +
              as_is_size(kMessage, message.size()) + kRootEnd.size();
    // The check judges every byte of the message's ASCII field 1.
    writer.return_code = 1;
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
    at = put(at, kHead);
    at = put_decimal(at, operand_1_.value, operand_1_.size);
    at = put(at, kBetweenOperands);
    at = put_decimal(at, operand_2_.value, operand_2_.size);
    at = put_operation(at);
    at = put_decimal(at, result_.value, result_.size);
    // Each tail is copied with its constant length.
    return overflow_ ? put(at, kOverflowTail) : put(at, kCompletedTail);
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
    const Content operation = xmlchk::prepare_single_byte(field_bytes(record_, kOperation));
    at = put(at, kOperand2.end);
    if (operation.hex_form) {
        at = xmlchk::write_element(at, kOperationElement.writer_name(), operation);
    } else {
        at = put(at, kOperationElement.start);
        at = xmlchk::write_content(at, operation);
        at = put(at, kOperationElement.end);
    }
    return put(at, kResultElement.start);
}

}  // namespace ostrakon::request
