// XML2CALC's driver: the settling step over the lasting state, and the
// request on a state of its caller's alone.
#include "request/xml2calc.h"

namespace ostrakon {

std::int32_t prepare_answer(const RecordInputs& inputs, bool accepted, xmlchk::WriterState& writer,
                            request::Response& response) {
    const RecordView record = response.record();
    set_ri_operand_1(record, inputs.operand_1);
    set_ri_operand_2(record, inputs.operand_2);
    set_ri_operation(record, inputs.operation);
    // The calculator runs on a rejected request too, on the record as it
    // stands. It writes the whole of the result and the message.
    const std::int32_t code = reckon(record);
    if (accepted) {
        response.prepare(writer, code);
    } else {
        response.prepare_rejection(writer);
    }
    return code;
}

void apply_fields(RecordInputs& inputs, const RequestFields& fields) {
    if (fields.operand_1) inputs.operand_1 = *fields.operand_1;
    if (fields.operand_2) inputs.operand_2 = *fields.operand_2;
    if (fields.operation) inputs.operation = *fields.operation;
}

std::int32_t settle_request(LibraryState& state, const RequestFields& fields, request::Response& response) {
    apply_fields(state.inputs, fields);
    return prepare_answer(state.inputs, fields.accepted, state.writer, response);
}

std::int32_t xml2calc(LibraryState& state, XmlPullParser& parser, std::int32_t& length_word, char* buffer) {
    return xml2calc_serialised(parser, length_word, buffer,
                               [&](const RequestFields& fields, request::Response& response) {
                                   return settle_request(state, fields, response);
                               });
}

}  // namespace ostrakon
