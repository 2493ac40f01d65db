// XML2CALC's driver: the settling step over the lasting state, and the
// request on a state of its caller's alone.
#include "request/xml2calc.h"

namespace ostrakon {

std::int32_t settle_request(LibraryState& state, const RequestFields& fields, request::Response& response) {
    if (fields.operand_1) state.operand_1 = *fields.operand_1;
    if (fields.operand_2) state.operand_2 = *fields.operand_2;
    if (fields.operation) state.operation = *fields.operation;
    // The calculator runs on a rejected request too, on the record as it
    // stands. It writes the whole of the result and the message.
    const RecordView record = response.record();
    set_ri_operand_1(record, state.operand_1);
    set_ri_operand_2(record, state.operand_2);
    set_ri_operation(record, state.operation);
    const std::int32_t code = reckon(record);
    if (fields.accepted) {
        response.prepare(state.writer);
    } else {
        response.prepare_rejection(state.writer);
    }
    return code;
}

std::int32_t xml2calc(LibraryState& state, XmlPullParser& parser, std::int32_t& length_word, char* buffer) {
    return xml2calc_serialised(state, parser, length_word, buffer, [](auto settle) { return settle(); });
}

}  // namespace ostrakon
