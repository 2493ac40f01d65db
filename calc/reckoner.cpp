#include "calc/reckoner.h"
#include "runtime/characters.h"

namespace ostrakon {
namespace {

constexpr std::string_view kCompleted = "Completed successfully";
constexpr std::string_view kOverflow = "Numeric overflow occurred";

// Results hold at most 18 digits; a magnitude that reaches this is an overflow.
constexpr std::uint64_t kResultLimit = 1'000'000'000'000'000'000ULL;

std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

void set_message(RecordView r, std::string_view text) {
    rts_move(text.data(), text.size(), ri_result_message_bytes(r), kResultMessage.width);
}

}  // namespace

std::int32_t reckon(RecordView record) {
    set_ri_result(record, 0);
    set_message(record, "");
    const std::int64_t a = ri_operand_1(record);
    const std::int64_t b = ri_operand_2(record);
    switch (ri_operation(record)) {
        case '+':
            set_ri_result(record, a + b);
            break;
        case '-':
            set_ri_result(record, a - b);
            break;
        case '*': {
            // |a * b| <= 2^62, so the 64-bit product is exact.
            const std::int64_t product = a * b;
            if (magnitude(product) >= kResultLimit) {
                set_message(record, kOverflow);
                return kReckonerOverflow;
            }
            set_ri_result(record, product);
            break;
        }
        default:
            break;
    }
    set_message(record, kCompleted);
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
