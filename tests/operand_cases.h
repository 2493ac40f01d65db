// The table of operand texts in tests/operand_cases.txt, which the library's
// number reading and the Java hosts' reading of a typed operand both follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrakon {

struct OperandCase {
    std::string text;
    std::int32_t value = 0;
    bool clamped = false;
    bool cut = false;
    bool not_a_number = false;
    int line = 0;  // where the case is written, for messages
};

// Every case of the file; throws std::runtime_error naming the line of a
// case it cannot read, so that a fault in the table fails the test.
std::vector<OperandCase> load_operand_cases(const std::string& path);

}  // namespace ostrakon
