#include <cstring>

#include "calc/reckoner.h"

namespace ostrakon {
namespace {

// Results hold at most 18 digits; a magnitude that reaches this is an overflow.
constexpr std::uint64_t kResultLimit = 1'000'000'000'000'000'000ULL;

std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// The message, space-filled to its width.
void set_message(RecordView r, std::string_view text) {
    char* const field = ri_result_message_bytes(r);
    std::memcpy(field, text.data(), text.size());
    std::memset(field + text.size(), ' ', kResultMessage.width - text.size());
}

}  // namespace

// Any other operation byte computes nothing: the result is 0.
std::int32_t reckon(RecordView record) {
    const std::int64_t a = ri_operand_1(record);
    const std::int64_t b = ri_operand_2(record);
    std::int64_t result = 0;
    switch (ri_operation(record)) {
        case '+': result = a + b; break;
        case '-': result = a - b; break;
        case '*':
            // |a * b| <= 2^62, so the 64-bit product is exact.
            result = a * b;
            if (magnitude(result) >= kResultLimit) {
                set_ri_result(record, 0);
                set_message(record, kOverflowMessage);
                return kReckonerOverflow;
            }
            break;
        default: break;
    }
    set_ri_result(record, result);
    set_message(record, kCompletedMessage);
    return kReckonerCompleted;
}

std::int32_t reckoner_module(Args args) {
    const Arg record = rts_arg(args, 1);
    if (record.len < kRecordSize) return kRtsLinkageRefused;
    return reckon(RecordView{static_cast<std::uint8_t*>(record.addr), kRecordSize});
}

}  // namespace ostrakon

extern "C" std::int32_t RECKONER(std::uint8_t* record) {
    if (record == nullptr) return ostrakon::kRtsLinkageRefused;
    return ostrakon::reckon(ostrakon::RecordView{record, ostrakon::kRecordSize});
}
