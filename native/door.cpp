/*
 * Packs a request's fields into three integers and back, settles them on the shared state, and
 * rebuilds a response from its record. Reading and settling are separate steps, so a caller can
 * pack after the first and unpack before the second. Only settle changes the shared state.
 */
#include "door.h"

#include <algorithm>

#include "entries.h"

namespace ostrakon::door {
namespace {

constexpr std::int32_t kOperationBits = 0xFF;
constexpr std::int32_t kOperand1Set = 1 << 8, kOperand2Set = 1 << 9, kOperationSet = 1 << 10, kAccepted = 1 << 11;

}  // namespace

PackedFields pack(const RequestFields& fields) {
    // The cast stops a negative char from spreading its sign over the flag bits; an accepted '*'
    // (42) with all fields set packs to 42 + 3840 = 3882.
    std::int32_t word = static_cast<std::uint8_t>(fields.operation.value_or(0));
    // The flag tells a set 0 from a field left out.
    if (fields.operand_1) word |= kOperand1Set;
    if (fields.operand_2) word |= kOperand2Set;
    if (fields.operation) word |= kOperationSet;
    if (fields.accepted) word |= kAccepted;
    return {fields.operand_1.value_or(0), fields.operand_2.value_or(0), word};
}

RequestFields unpack(const PackedFields& packed) {
    RequestFields fields;
    const std::int32_t word = packed.operation_and_set;
    if (word & kOperand1Set) fields.operand_1 = packed.operand_1;
    if (word & kOperand2Set) fields.operand_2 = packed.operand_2;
    if (word & kOperationSet) fields.operation = static_cast<char>(word & kOperationBits);
    fields.accepted = (word & kAccepted) != 0;
    return fields;
}

RequestFields read_fields(const char* bytes, std::int32_t length_word) {
    XmlPullParser parser;
    return read_request(parser, bytes, length_word);
}

RequestFields computed_fields(std::int32_t operand_1, std::int32_t operand_2, char operation) {
    return {operand_1, operand_2, operation, true};
}

Outcome settle(const RequestFields& fields, RecordView record) {
    request::Response response;
    // Rejected fields are settled too, since what was stored before the fault stays for the next
    // request.
    settle_shared(fields, response);
    if (!fields.accepted) return Outcome::rejected;
    const RecordView settled = response.record();
    std::copy(settled.begin(), settled.end(), record.begin());
    return Outcome::accepted;
}

// The calculator gives the record's result and message again from its
// inputs, and the code that names the message.
std::size_t write_response(ConstRecordView record, char* out) {
    request::Response response;
    const RecordView copy = response.record();
    std::copy(record.begin(), record.end(), copy.begin());
    xmlchk::WriterState scratch;
    // copy views the response's own record, so reckon refills it in place before prepare runs.
    response.prepare(scratch, reckon(copy));
    return static_cast<std::size_t>(response.write(out));
}

}  // namespace ostrakon::door
