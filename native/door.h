// Internal to the native module: the typed door's steps, shared by its JNI
// functions (jni_door.cpp) and its C entries (door_entries.cpp). A request
// comes in as its bytes or as the three fields that compute sets; an
// accepted request's answer goes out as its record. The response document
// is made from a record only when it is asked for: every byte of it follows
// from the record (request/response.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/reckoner.h"
#include "request/xml2calc.h"

namespace ostrakon::door {

// What settling a request did, and what a door's call answers when it did
// nothing: an argument it cannot take, or no memory for the request.
enum class Outcome : std::int32_t { accepted = 0, rejected = 1, refused = 2 };

// The fields a request sets, in one word beside its two operands, so that
// they cross a call as three integers: the operation byte in the low eight
// bits and a bit for each field set and for a request read to its end.
struct PackedFields {
    std::int32_t operand_1;
    std::int32_t operand_2;
    std::int32_t operation_and_set;
};

PackedFields pack(const RequestFields& fields);
RequestFields unpack(const PackedFields& packed);

// The fields of the request in bytes[0, length_word), read by a parser of
// the call's own; a length word outside 0 to kExchangeBufferSize sets
// nothing and is rejected, as XML2CALC rejects it. Touches no lasting state.
RequestFields read_fields(const char* bytes, std::int32_t length_word);

// The fields that compute sets: all three, as a document naming them would.
RequestFields computed_fields(std::int32_t operand_1, std::int32_t operand_2, char operation);

// Settles the fields on the process's state as the request would be
// settled, and copies an accepted request's record into `record`.
Outcome settle(const RequestFields& fields, RecordView record);

// The response of an accepted request whose record this is, written from
// out[0]; returns its length. Touches no lasting state.
std::size_t write_response(ConstRecordView record, char* out);

}  // namespace ostrakon::door
