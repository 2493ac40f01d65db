// Requests as hosts send them, and as they should not, from a seeded
// generator: whole and partial requests with operands of every form,
// padded with text, comments or markup in ASCII and beyond (two- and
// three-byte characters, surrogate pairs, U+0000) to any size up to a little
// past the exchange buffer, cut short, or broken. Each is a Java string's
// UTF-16 units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "modified_utf8_reference.h"
#include "request_cases.h"

namespace ostrakon::testing {

class RequestGenerator {
public:
    explicit RequestGenerator(std::uint32_t seed) : random_(seed) {}

    std::u16string next() {
        std::u16string units = utf16(body());
        switch (pick(8)) {
            case 0: return units.substr(0, pick(units.size() + 1));  // cut short
            case 1: return broken(units);
            default: return units;
        }
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    template <std::size_t N>
    std::string one_of(const char* const (&choices)[N]) {
        return choices[pick(N)];
    }

    std::string operand() {
        static const char* const forms[] = {"0",           "-1",     " 42 ", "7.9", "2147483647", "-2147483648",
                                            "99999999999", "1&#50;", "x",    "",    "+5",         "-\n5"};
        if (pick(2) == 0) return std::to_string(static_cast<std::int64_t>(random_()) - 2147483648LL);
        return one_of(forms);
    }

    std::string operation() {
        static const char* const forms[] = {"+", "-", "*", "/", "&lt;", "\xC3\xA9", "\n", "+<!---->-", ""};
        return one_of(forms);
    }

    // One piece of padding; text beyond ASCII is UTF-8, turned into units later.
    std::string padding_piece() {
        static const char* const texts[] = {"plain text ",
                                            ("Gr\xC3\xBC\xC3\x9F"
                                             "e "),
                                            "\xE2\x82\xAC ",
                                            "\xF0\x9F\x98\x80",
                                            "x",
                                            "\xE0\xA0\x80\xDF\xBF"};
        switch (pick(4)) {
            case 0: return "<!--" + one_of(texts) + "-->";
            case 1: return "<PAD a=\"1\">" + one_of(texts) + "</PAD>";
            default: return one_of(texts);
        }
    }

    // Padding up to about the given number of bytes.
    std::string padding(std::size_t bytes) {
        std::string out = "<PAD>";
        std::string piece = padding_piece();
        while (out.size() + piece.size() + 6 <= bytes) {
            out += piece;
            if (pick(16) == 0) piece = padding_piece();
        }
        return out + "</PAD>";
    }

    std::size_t padding_size() {
        switch (pick(4)) {
            case 0: return kNearTheEnd - 24 + pick(48);
            case 1: return pick(4096);
            default: return 0;
        }
    }

    std::string body() {
        std::string fields;
        const std::size_t kind = pick(4);
        if (kind != 1) fields += element("RI-OPERAND-1", operand());
        if (kind != 2) fields += element("RI-OPERAND-2", operand());
        if (kind != 3) fields += element("RI-OPERATION", operation());
        const std::size_t size = padding_size();
        if (size == 0) return request(fields);
        // The padding's size counts the bytes the fields take as well.
        const std::size_t room = size > fields.size() + 41 ? size - fields.size() - 41 : 0;
        return pick(2) == 0 ? request(padding(room) + fields) : request(fields + padding(room));
    }

    std::u16string broken(std::u16string units) {
        static const char16_t* const faults[] = {u"<",      u"</X>",   u"<!DOCTYPE R>", u"&bogus;",
                                                 u"\u0000", u"\xD800", u"\xDC00\xD800"};
        return units.insert(pick(units.size() + 1), faults[pick(std::size(faults))]);
    }

    // A request this size in bytes lies near the buffer's end: beyond it by a
    // few bytes or just inside.
    static constexpr std::size_t kNearTheEnd = 32767;

    std::mt19937 random_;
};

}  // namespace ostrakon::testing
