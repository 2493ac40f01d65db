// What is left of a request once a parser has found its three fields, for
// the comparison rows built on other parsers: the fields gathered from
// element events, the operands read as XML2CALC reads them, the calculation
// and the response written as XML2CALC writes it. Never part of the library.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "request_entry.h"

namespace ostrakon::bench {

// The content of one input element, gathered across character events.
class FieldText {
public:
    void restart() {
        size_ = 0;
        seen_ = true;
    }
    void forget() { seen_ = false; }
    void append(const char* text, std::size_t length);
    bool seen() const { return seen_; }
    std::string_view text() const { return {bytes_.data(), size_}; }

private:
    std::array<char, kExchangeBytes> bytes_{};
    std::size_t size_ = 0;
    bool seen_ = false;
};

// The three input fields of one request and the element whose content is
// being gathered, fed by a parser's element and character events. Only
// content directly inside an input element counts, as in XML2CALC.
class RequestFields {
public:
    void begin();
    void start_element(std::string_view name);
    void end_element() { open_ = nullptr; }
    void characters(const char* text, std::size_t length) {
        if (open_ != nullptr) open_->append(text, length);
    }

    FieldText operand_1;
    FieldText operand_2;
    FieldText operation;

private:
    FieldText* open_ = nullptr;
};

// The record a row keeps from one request to the next, as XML2CALC does: an
// element a request omits keeps its previous value.
struct Record {
    std::int32_t operand_1 = 0;
    std::int32_t operand_2 = 0;
    char operation = ' ';
};

// A length the exchange buffer can hold; any other is a rejected request.
inline bool request_fits(std::int32_t length) {
    return length >= 0 && static_cast<std::size_t>(length) <= kExchangeBytes;
}

// A decimal integer with optional sign and surrounding white space, its
// fraction cut, clamped to 32 bits; text that is no number is 0.
std::int32_t operand_value(std::string_view text);

// Stores the fields a request carried in the record; a field the request
// omits keeps its value. A parse that failed half-way stores what it found.
void store(Record& record, const RequestFields& fields);

// Calculates on the record and writes the response (the rejected answer,
// the root's start tag alone, when the parse failed) into buffer and its
// length into length_word. Returns the calculator's return code.
std::int32_t answer(const Record& record, bool well_formed, std::int32_t* length_word, char* buffer);

}  // namespace ostrakon::bench
