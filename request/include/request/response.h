// The request module's response, prepared from a copy of the record while
// the lasting state is held, and written into the caller's buffer after it
// is let go. The caller of the module holds it between the two steps; what
// it holds is the module's own.
#pragma once

#include <cstdint>

#include "calc/reckoner.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon::request {

// The seven pieces the driver's writer calls would write from position 0:
// the root's start tag, the five fields and the root's end tag; for a
// rejected request the root's start tag alone. prepare() leaves the
// writer's state exactly as those calls leave it: the position at the
// response's length, the return-code word as the multi-byte check of the
// message leaves it. write() then writes the same bytes. The longest
// response fits the exchange buffer from position 0, which response.cpp
// asserts when it is compiled, so no piece is tested for room.
class Response {
public:
    // The record the response shows, filled in place before prepare().
    RecordView record() { return RecordView{record_}; }

    // `reckoner_code` is what reckon() returned for the record: it names the
    // message the calculator wrote.
    void prepare(xmlchk::WriterState& writer, std::int32_t reckoner_code);
    void prepare_rejection(xmlchk::WriterState& writer);

    // Writes the response from out[0] and returns its length in bytes.
    std::uint64_t write(char* out) const;

private:
    std::uint8_t* write_record(std::uint8_t* at) const;
    std::uint8_t* put_operation(std::uint8_t* at) const;

    // A number of the record and the length of its decimal text.
    struct Number {
        std::int64_t value;
        std::size_t size;
    };

    // Filled before it is read, so not cleared when a response is made.
    ReckonerInterface record_;
    Number operand_1_{}, operand_2_{}, result_{};
    // The operation byte needs neither an entity nor hex form.
    bool operation_as_is_ = false;
    bool accepted_ = false;
    bool overflow_ = false;
    std::uint64_t length_ = 0;
};

}  // namespace ostrakon::request
