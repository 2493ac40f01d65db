// Loads ostrakon.dll by name as a host would, finds its exports and runs
// requests through them.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <string>

#include "calc/reckoner.h"
#include "tests/win32/tally.h"

namespace {

using ReckonerEntry = std::int32_t (*)(std::uint8_t* record);
using ResetEntry = std::int32_t (*)();

// A missing export is tallied and comes back as null, so the caller must test the pointer before
// calling it. Entry has to match the export's real signature, as the casts check nothing.
template <typename Entry>
Entry find_export(HMODULE dll, const char* name, Tally& tally) {
    const FARPROC address = GetProcAddress(dll, name);
    tally.check(address != nullptr, std::string("export ") + name);
    // Through void (*)(), which converts to any function type without a warning.
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address));
}

struct ReckonerCase {
    std::int32_t a;
    char op;
    std::int32_t b;
    std::int32_t code;
    std::int64_t result;
    std::string_view message;
};

void run_reckoner(ReckonerEntry reckoner, Tally& tally) {
    // The second result needs 64 bits: -2147483648 - 2147483647 = -4294967295. The two products
    // lie on either side of a limit: -(10^18 - 1) is still returned in full, while 10^18 gives
    // code 16 and result 0.
    const ReckonerCase cases[] = {
        {12, '+', 30, 2, 42, "Completed successfully"},
        {INT32_MIN, '-', INT32_MAX, 2, -4'294'967'295LL, "Completed successfully"},
        {-999'999'999, '*', 1'000'000'001, 2, -999'999'999'999'999'999LL, "Completed successfully"},
        {1'000'000'000, '*', 1'000'000'000, 16, 0, "Numeric overflow occurred"},
        {6, '/', 3, 2, 0, "Completed successfully"},
    };
    for (const ReckonerCase& c : cases) {
        ostrakon::ReckonerInterface record;
        // With every byte set beforehand, a result or message that the entry leaves unwritten
        // cannot pass as 0 or as spaces.
        record.fill(0xA5);
        ostrakon::set_ri_operand_1(record, c.a);
        ostrakon::set_ri_operand_2(record, c.b);
        ostrakon::set_ri_operation(record, c.op);
        std::string message(c.message);
        // The message field has a fixed width, so the expected text is padded with spaces to
        // compare equal over the whole field.
        message.resize(ostrakon::kResultMessage.width, ' ');
        const std::string what = "RECKONER " + std::to_string(c.a) + " " + c.op + " " + std::to_string(c.b);
        tally.check(reckoner(record.data()) == c.code, what + ": return code");
        tally.check(ostrakon::ri_result(record) == c.result, what + ": result");
        tally.check(ostrakon::ri_result_message(record) == message, what + ": message");
    }
}

}  // namespace

int main() {
    Tally tally;
    const HMODULE dll = LoadLibraryA("ostrakon.dll");
    tally.check(dll != nullptr, "LoadLibraryA(\"ostrakon.dll\")");
    if (dll == nullptr) return tally.finish();

    const auto reckoner = find_export<ReckonerEntry>(dll, "RECKONER", tally);
    // Each export is looked up and run by itself, so a missing RECKONER does not keep XMLCHK_RESET
    // from being checked.
    if (reckoner != nullptr) run_reckoner(reckoner, tally);
    // The writer's return-code word is 0 until a multi-byte check has run.
    const auto reset = find_export<ResetEntry>(dll, "XMLCHK_RESET", tally);
    if (reset != nullptr) tally.check(reset() == 0, "XMLCHK_RESET returns 0");
    return tally.finish();
}
