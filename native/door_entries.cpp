// The typed door's C entries, for a host that calls the library's functions
// directly (the JVM's foreign-function interface): the same steps as the
// JNI door's, with the request's reading and its settling in two calls, so
// that a caller that lets the first read its memory in place (and so holds
// off its collector) never does that while the second waits for the state.
#include "ostrakon/ostrakon.h"

#include "door.h"
#include "native/request_reading.h"

namespace {

using ostrakon::door::Outcome;
using ostrakon::door::PackedFields;

std::int32_t code(Outcome outcome) { return static_cast<std::int32_t>(outcome); }

constexpr std::int32_t kSendTheUnits = 3;

// The fields the request in bytes[0, length_word) sets, for ostrakon_settle.
std::int32_t read_into(const char* bytes, std::int32_t length_word, std::int32_t* fields) {
    const PackedFields packed = ostrakon::door::pack(ostrakon::door::read_fields(bytes, length_word));
    fields[0] = packed.operand_1;
    fields[1] = packed.operand_2;
    fields[2] = packed.operation_and_set;
    return code(Outcome::accepted);
}

}  // namespace

// The caller's room, not a buffer of the library's, takes the bytes: so the
// call allocates nothing, which it must not while the caller holds off its
// collector, and nothing of it outlives the call.
extern "C" int32_t ostrakon_read_utf16(const uint16_t* units, int32_t count, char* room, int32_t room_size,
                                       int32_t* fields) {
    if ((units == nullptr && count != 0) || count < 0 || room == nullptr || fields == nullptr) {
        return code(Outcome::refused);
    }
    if (!ostrakon::room_for_units(static_cast<std::size_t>(count), room_size)) return code(Outcome::refused);
    const std::int32_t length_word =
        ostrakon::convert_units(units, static_cast<std::size_t>(count), room, static_cast<std::size_t>(room_size));
    return read_into(room, length_word, fields);
}

// Bytes that are not the request's modified UTF-8 as they stand, and a
// request longer than the buffer, are answered 3: the caller sends the
// units instead.
extern "C" int32_t ostrakon_read_ascii(const char* bytes, int32_t length, int32_t* fields) {
    if ((bytes == nullptr && length != 0) || length < 0 || fields == nullptr) return code(Outcome::refused);
    const auto size = static_cast<std::size_t>(length);
    if (size > ostrakon::kExchangeBufferSize || !ostrakon::plain_ascii_without_question_marks(bytes, size)) {
        return kSendTheUnits;
    }
    return read_into(bytes, length, fields);
}

extern "C" int32_t ostrakon_settle(int32_t operand_1, int32_t operand_2, int32_t operation_and_set, uint8_t* record) {
    if (record == nullptr) return code(Outcome::refused);
    const ostrakon::RequestFields fields = ostrakon::door::unpack({operand_1, operand_2, operation_and_set});
    return code(ostrakon::door::settle(fields, ostrakon::RecordView{record, ostrakon::kRecordSize}));
}

extern "C" int32_t ostrakon_compute(int32_t operand_1, int32_t operand_2, int32_t operation, uint8_t* record) {
    if (record == nullptr) return code(Outcome::refused);
    const ostrakon::RequestFields fields =
        ostrakon::door::computed_fields(operand_1, operand_2, static_cast<char>(operation));
    return code(ostrakon::door::settle(fields, ostrakon::RecordView{record, ostrakon::kRecordSize}));
}
