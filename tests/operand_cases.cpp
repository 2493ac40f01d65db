/*
 * Reads a text table of test cases, one to a line, into OperandCase records. load_operand_cases
 * passes each line that is neither empty nor a # comment to read_case, which takes the quoted text
 * through quoted_text, then the value and flag words behind it. Anything malformed throws through
 * fail, so a caller gets the complete table or an exception.
 */
#include "operand_cases.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace ostrakon {
namespace {

[[noreturn]] void fail(int line, const std::string& why) {
    throw std::runtime_error("operand table, line " + std::to_string(line) + ": " + why);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The quoted text at the start of the line, with its escapes resolved; pos
// is left after the closing quote.
std::string quoted_text(const std::string& line, std::size_t& pos, int number) {
    if (line.empty() || line[0] != '"') fail(number, "a case begins with a quoted text");
    std::string text;
    for (pos = 1; pos < line.size() && line[pos] != '"'; ++pos) {
        if (line[pos] != '\\') {
            text += line[pos];
            continue;
        }
        // A backslash that ends the line leaves pos at the line's size, which the check after the
        // loop reports as a missing closing quote.
        if (++pos == line.size()) break;
        constexpr std::string_view kEscapes = "tnr\"\\";
        constexpr std::string_view kMeanings = "\t\n\r\"\\";
        // The two strings run in parallel: n stands at index 1 in the first, a newline at index 1
        // in the second.
        const std::size_t simple = kEscapes.find(line[pos]);
        if (simple != std::string_view::npos) {
            text += kMeanings[simple];
            continue;
        }
        if (line[pos] != 'x') fail(number, std::string("unknown escape \\") + line[pos]);
        // A bad or missing first digit makes low -1 as well, so one test of low covers both. For
        // \x41 the digits 4 and 1 give 4 * 16 + 1 = 65, the letter A.
        const int high = pos + 2 < line.size() ? hex_digit(line[pos + 1]) : -1;
        const int low = high >= 0 ? hex_digit(line[pos + 2]) : -1;
        if (low < 0 || high > 7) fail(number, "\\x takes two hexadecimal digits below 80");
        text += static_cast<char>(high * 16 + low);
        // Stops on the second digit; the loop's own step moves past it.
        pos += 2;
    }
    if (pos == line.size()) fail(number, "the text has no closing quote");
    ++pos;
    return text;
}

OperandCase read_case(const std::string& line, int number) {
    OperandCase c;
    c.line = number;
    std::size_t pos = 0;
    c.text = quoted_text(line, pos, number);
    std::istringstream rest(line.substr(pos));
    std::string value;
    if (!(rest >> value)) fail(number, "the case has no value");
    // A minus sign is taken but no plus, and a value must be used up to its end, so 12x is
    // refused.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), c.value);
    if (error != std::errc() || end != value.data() + value.size()) fail(number, "the value is no 32-bit integer");
    for (std::string word; rest >> word;) {
        bool* flag = word == "clamped"        ? &c.clamped
                     : word == "cut"          ? &c.cut
                     : word == "not-a-number" ? &c.not_a_number
                                              : nullptr;
        if (flag == nullptr) fail(number, "unknown word " + word);
        *flag = true;
    }
    return c;
}

}  // namespace

std::vector<OperandCase> load_operand_cases(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open the operand table " + path);
    std::vector<OperandCase> cases;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        // Counted before the skip, so that messages give line numbers of the file itself.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        cases.push_back(read_case(line, number));
    }
    return cases;
}

}  // namespace ostrakon
