// Internal to the request module: the response, prepared from a copy of the
// record while the lasting state is held, and written into the caller's
// buffer after it is let go.
#pragma once

#include <cstdint>
#include <string_view>

#include "calc/reckoner.h"
#include "runtime/numbers.h"
#include "xmlwriter/preparation.h"

namespace ostrakon::request {

// The seven pieces the driver's writer calls would write from position 0:
// the root's start tag, the five fields, the root's end tag, stopping at a
// piece the writer refuses; for a rejected request the root's start tag
// alone. prepare() leaves the writer's state exactly as those calls leave
// it: the position at the response's length, the return-code word as the
// multi-byte check of the character fields leaves it. write() then writes
// the same bytes. The response's pieces always fit the exchange buffer from
// position 0, so one fit test for the whole response stands for the seven.
class Response {
public:
    Response() = default;
    // The contents point into the response's own copy of the record.
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;

    // The record the response shows, filled in place before prepare().
    RecordView record() { return RecordView{record_}; }

    void prepare(xmlchk::WriterState& writer);
    void prepare_rejection(xmlchk::WriterState& writer);

    // Writes the response from out[0] and returns its length in bytes.
    std::uint64_t write(char* out) const;

private:
    void prepare_message(std::int32_t& return_code);
    std::uint8_t* write_record(std::uint8_t* at) const;
    std::uint8_t* put_operation(std::uint8_t* at) const;
    xmlchk::Content operation_content() const;

    // A number of the record and the length of its decimal text.
    struct Number {
        std::int64_t value;
        std::size_t size;
    };

    // Filled before it is read, so not cleared when a response is made.
    ReckonerInterface record_;
    Number operand_1_{}, operand_2_{}, result_{};
    xmlchk::Content message_;
    // The operation byte needs neither an entity nor hex form.
    bool operation_as_is_ = false;
    bool accepted_ = false;
    // The multi-byte check refused the message: the pieces stop before it.
    bool message_refused_ = false;
    // Which of the calculator's own messages the record holds, if any: all
    // that follows the result's digits is then known when the program is
    // built.
    static constexpr std::int8_t kNoKnownMessage = -1;
    std::int8_t known_message_ = kNoKnownMessage;
    std::uint64_t length_ = 0;
};

}  // namespace ostrakon::request
