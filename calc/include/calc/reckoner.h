// RECKONER and its RECKONER-INTERFACE record: two 32-bit operands, an
// operation character, a 64-bit result and a 128-character message, 145
// bytes with no alignment between the fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ostrakon/ostrakon.h"
#include "runtime/byte_order.h"
#include "runtime/linkage.h"

namespace ostrakon {

struct RecordField {
    std::size_t offset;
    std::size_t width;
};

inline constexpr RecordField kOperand1{OSTRAKON_RI_OPERAND_1, 4};
inline constexpr RecordField kOperand2{OSTRAKON_RI_OPERAND_2, 4};
inline constexpr RecordField kOperation{OSTRAKON_RI_OPERATION, 1};
inline constexpr RecordField kResult{OSTRAKON_RI_RESULT, 8};
inline constexpr RecordField kResultMessage{OSTRAKON_RI_RESULT_MESSAGE, OSTRAKON_RI_RESULT_MESSAGE_WIDTH};
inline constexpr std::size_t kRecordSize = OSTRAKON_RECORD_SIZE;

static_assert(kOperand1.offset == 0);
static_assert(kOperand2.offset == kOperand1.offset + kOperand1.width);
static_assert(kOperation.offset == kOperand2.offset + kOperand2.width);
static_assert(kResult.offset == kOperation.offset + kOperation.width);
static_assert(kResultMessage.offset == kResult.offset + kResult.width);
static_assert(kRecordSize == kResultMessage.offset + kResultMessage.width);

// The record's storage, and views of a record anywhere in memory.
using ReckonerInterface = std::array<std::uint8_t, kRecordSize>;
using RecordView = std::span<std::uint8_t, kRecordSize>;
using ConstRecordView = std::span<const std::uint8_t, kRecordSize>;

// Field accessors: binary fields are little-endian and read unaligned.
inline std::int32_t ri_operand_1(ConstRecordView r) { return load_le<std::int32_t>(&r[kOperand1.offset]); }
inline std::int32_t ri_operand_2(ConstRecordView r) { return load_le<std::int32_t>(&r[kOperand2.offset]); }
inline char ri_operation(ConstRecordView r) { return static_cast<char>(r[kOperation.offset]); }
inline std::int64_t ri_result(ConstRecordView r) { return load_le<std::int64_t>(&r[kResult.offset]); }
inline std::string_view ri_result_message(ConstRecordView r) {
    return {reinterpret_cast<const char*>(&r[kResultMessage.offset]), kResultMessage.width};
}

inline void set_ri_operand_1(RecordView r, std::int32_t v) { store_le(&r[kOperand1.offset], v); }
inline void set_ri_operand_2(RecordView r, std::int32_t v) { store_le(&r[kOperand2.offset], v); }
inline void set_ri_operation(RecordView r, char c) { r[kOperation.offset] = static_cast<std::uint8_t>(c); }
inline void set_ri_result(RecordView r, std::int64_t v) { store_le(&r[kResult.offset], v); }
inline char* ri_result_message_bytes(RecordView r) { return reinterpret_cast<char*>(&r[kResultMessage.offset]); }

inline constexpr std::int32_t kReckonerCompleted = OSTRAKON_COMPLETED;
inline constexpr std::int32_t kReckonerOverflow = OSTRAKON_OVERFLOW;

// The two outcome messages, each written space-filled to the field's width.
inline constexpr std::string_view kCompletedMessage = "Completed successfully";
inline constexpr std::string_view kOverflowMessage = "Numeric overflow occurred";

// The calculator on a record in the caller's storage: adds, subtracts or
// multiplies, writes the result and the outcome message, and returns
// kReckonerCompleted or kReckonerOverflow. Only bytes 9-144 are written.
std::int32_t reckon(RecordView record);

// The module entry for the linkage: one argument, the record; an argument
// shorter than the record is refused without a byte touched.
std::int32_t reckoner_module(Args args);

}  // namespace ostrakon
