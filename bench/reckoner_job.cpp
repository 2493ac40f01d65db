/*
 * Does the work the benchmark rows share: gathers the text of three input elements, calculates,
 * and writes the XML response. A parser row calls begin, feeds in elements and text as the parse
 * reports them, then calls store to move the fields into a record that outlives the request, and
 * answer to calculate from it. The hand scanner fills its record through operand_value instead.
 * Fields must be read before answer runs, because the response overwrites the request in the same
 * buffer.
 */
#include "reckoner_job.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "request/response_layout.h"

namespace ostrakon::bench {
namespace {

namespace layout = response_layout;
constexpr std::uint64_t kResultLimit = 1'000'000'000'000'000'000ULL;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_blanks(const char* p, const char* end) {
    while (p != end && is_blank(*p)) ++p;
    return p;
}

// Any magnitude beyond 32 bits clamps alike, so digits stop counting there.
constexpr std::int64_t kMagnitudeCap = std::int64_t{1} << 40;

struct Outcome {
    std::int64_t result = 0;
    bool overflow = false;
};

// Widening the 32-bit operand values first keeps the arithmetic exact: the largest product, 2^31
// times 2^31, is 2^62 and fits. Only a product can reach the limit: 1000000000 * 1000000000
// overflows, while 999999999 * 1000000000 is kept. An unknown operation gives 0 without overflow.
Outcome calculate(const Record& r) {
    const std::int64_t a = r.operand_1;
    const std::int64_t b = r.operand_2;
    switch (r.operation) {
        case '+': return {a + b};
        case '-': return {a - b};
        case '*': {
            const std::int64_t product = a * b;
            const std::uint64_t magnitude = product < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(product)
                                                        : static_cast<std::uint64_t>(product);
            if (magnitude >= kResultLimit) return {0, true};
            return {product};
        }
        default: return {};
    }
}

// Appends to the exchange buffer; a response is a few hundred bytes at most.
class Writer {
public:
    explicit Writer(char* buffer) : start_(buffer), at_(buffer) {}
    void text(std::string_view s) {
        std::memcpy(at_, s.data(), s.size());
        at_ += s.size();
    }
    void number(std::int64_t v) { at_ = std::to_chars(at_, start_ + kExchangeBytes, v).ptr; }
    void element(std::string_view name, std::int64_t v) {
        open(name);
        number(v);
        close(name);
    }
    void element(std::string_view name, std::string_view content) {
        open(name);
        text(content);
        close(name);
    }
    // The operation byte: an entity for the five special characters, hex
    // form for a control character.
    void operation(char c) {
        // The cast keeps bytes from 0x80 up out of this branch where char is signed. A tab, 0x09,
        // is written as the two digits 09.
        if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            const char digits[] = {kHex[b >> 4], kHex[b & 15]};
            text("<hex.");
            text(layout::kOperationField.name);
            text(">");
            text(std::string_view(digits, 2));
            text("</hex.");
            text(layout::kOperationField.name);
            text(">");
            return;
        }
        element(layout::kOperationField.name, escaped(c));
    }
    void open(std::string_view name) {
        text("<");
        text(name);
        text(">");
    }
    void close(std::string_view name) {
        text("</");
        text(name);
        text(">");
    }
    std::int32_t length() const { return static_cast<std::int32_t>(at_ - start_); }

private:
    // Takes the character by reference because the default case returns a view of it, so that
    // character must outlive the view.
    static std::string_view escaped(const char& c) {
        switch (c) {
            case '<': return "&lt;";
            case '>': return "&gt;";
            case '&': return "&amp;";
            case '"': return "&quot;";
            case '\'': return "&apos;";
            default: return {&c, 1};
        }
    }

    char* start_;
    char* at_;
};

}  // namespace

// A parser may deliver one element's text in several pieces, so each goes after the last; bytes
// beyond the array's size are dropped.
void FieldText::append(const char* text, std::size_t length) {
    const std::size_t room = bytes_.size() - size_;
    const std::size_t n = length < room ? length : room;
    std::memcpy(bytes_.data() + size_, text, n);
    size_ += n;
}

void RequestFields::begin() {
    operand_1.forget();
    operand_2.forget();
    operation.forget();
    open_ = nullptr;
}

void RequestFields::start_element(std::string_view name) {
    open_ = name == "RI-OPERAND-1"   ? &operand_1
            : name == "RI-OPERAND-2" ? &operand_2
            : name == "RI-OPERATION" ? &operation
                                     : nullptr;
    if (open_ != nullptr) open_->restart();
}

// Blanks may surround the number and follow its sign; other stray text gives 0. A fraction is
// checked but dropped, and large values clamp: "- 12.9" gives -12, "12x" gives 0 and "3000000000"
// gives 2147483647.
std::int32_t operand_value(std::string_view text) {
    const char* p = skip_blanks(text.data(), text.data() + text.size());
    const char* const end = text.data() + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        p = skip_blanks(p + 1, end);
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; p != end && is_digit(*p); ++p, ++digits) {
        // Past the cap the loop still walks over the digits, so what follows them is checked,
        // while the magnitude stays far inside 64 bits.
        if (magnitude < kMagnitudeCap) magnitude = magnitude * 10 + (*p - '0');
    }
    if (p != end && *p == '.') {
        for (++p; p != end && is_digit(*p); ++p) ++digits;
    }
    if (digits == 0 || skip_blanks(p, end) != end) return 0;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A field not seen keeps the record's earlier value, so a request can calculate with an operand
// left by a previous one. Empty operand text stores 0, whereas an empty operation changes nothing.
void store(Record& r, const RequestFields& f) {
    if (f.operand_1.seen()) r.operand_1 = operand_value(f.operand_1.text());
    if (f.operand_2.seen()) r.operand_2 = operand_value(f.operand_2.text());
    if (f.operation.seen() && !f.operation.text().empty()) r.operation = f.operation.text()[0];
}

std::int32_t answer(const Record& record, bool well_formed, std::int32_t* length_word, char* buffer) {
    const Outcome outcome = calculate(record);
    Writer out(buffer);
    // The root's start tag alone is the rejected answer.
    out.open(layout::kRoot);
    if (well_formed) {
        out.element(layout::kOperand1Field.name, record.operand_1);
        out.element(layout::kOperand2Field.name, record.operand_2);
        out.operation(record.operation);
        out.element(layout::kResultField.name, outcome.result);
        out.element(layout::kMessageField.name, outcome.overflow ? kOverflowMessage : kCompletedMessage);
        out.close(layout::kRoot);
    }
    *length_word = out.length();
    // The code follows the record alone, so a rejected request also returns overflow when the
    // stored operands overflow.
    return outcome.overflow ? kReckonerOverflow : kReckonerCompleted;
}

}  // namespace ostrakon::bench
