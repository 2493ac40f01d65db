// Internal to the writer: how a piece's name and item become a measured piece.
// Trimming, the escape scan and the fit test are written once, for a data
// item of either character form: single-byte (alphanumeric) or national.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/byte_words.h"
#include "runtime/characters.h"
#include "runtime/unicode.h"
#include "xmlwriter/pieces.h"
#include "xmlwriter/xmlchk.h"

namespace ostrakon::xmlchk {

// A required end equal to the capacity fits.
constexpr bool fits(std::uint64_t position, std::uint64_t size, std::uint64_t capacity) {
    return position + size <= capacity;
}

// The bytes that the escape scan passes over: neither a control character
// nor one that an entity text replaces.
constexpr std::array<bool, 256> plain_byte_table() {
    std::array<bool, 256> table{};
    for (std::size_t b = 0x20; b < table.size(); ++b) table[b] = kEntityIndex[b] < 0;
    return table;
}
inline constexpr std::array<bool, 256> kPlainByte = plain_byte_table();

// The character forms of a data item: how wide a character is and how it is
// tested. Every test is against an ASCII character's form.
struct AlphanumericForm {
    static constexpr std::size_t kBytes = 1;
    static bool is(const std::uint8_t* c, char ascii) { return *c == static_cast<std::uint8_t>(ascii); }
    static bool below_space(const std::uint8_t* c) { return *c < 0x20; }
    static bool all_spaces(const std::uint8_t* run, std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) {
            if (run[i] != ' ') return false;
        }
        return true;
    }
    static std::uint64_t without_trailing_spaces(const std::uint8_t* run, std::uint64_t n) {
        return byte_words::length_without_trailing_spaces(run, static_cast<std::size_t>(n));
    }
    static const Entity* entity(const std::uint8_t* c) {
        const std::int8_t i = kEntityIndex[*c];
        return i < 0 ? nullptr : &kEntities[i];
    }
    static bool plain(const std::uint8_t* c) { return kPlainByte[*c]; }
};

struct NationalForm {
    static constexpr std::size_t kBytes = kNationalCharBytes;
    static bool is(const std::uint8_t* c, char ascii) {
        const std::uint8_t national[kBytes] = {0x00, static_cast<std::uint8_t>(ascii)};
        return rts_nat_equal(c, national);
    }
    static bool below_space(const std::uint8_t* c) { return rts_nat_below_space(c); }
    static bool all_spaces(const std::uint8_t* run, std::uint64_t n) {
        return rts_nat_all_spaces(run, static_cast<std::size_t>(n));
    }
    static std::uint64_t without_trailing_spaces(const std::uint8_t* run, std::uint64_t n) {
        while (is(run + (n - 1) * kBytes, ' ')) --n;
        return n;
    }
    static const Entity* entity(const std::uint8_t* c) {
        for (const Entity& e : kEntities) {
            if (is(c, e.character)) return &e;
        }
        return nullptr;
    }
    static bool plain(const std::uint8_t* c) { return !below_space(c) && entity(c) == nullptr; }
};

// Character i of a run of the form.
template <class Form>
const std::uint8_t* char_at(const std::uint8_t* run, std::uint64_t i) {
    return run + static_cast<std::size_t>(i) * Form::kBytes;
}

// Character content loses its trailing spaces, or with the leading-space
// option its leading ones; content of spaces only keeps one.
template <class Form>
void trim_spaces(Content& c, bool leading_space) {
    if (Form::all_spaces(c.first, c.length)) {
        c.length = 1;
        return;
    }
    if (leading_space) {
        while (Form::is(c.first, ' ')) {
            c.first = char_at<Form>(c.first, 1);
            --c.length;
        }
    } else {
        c.length = Form::without_trailing_spaces(c.first, c.length);
    }
}

// Counts the entity texts and what they add; a control character ends the
// scan and asks for hex form.
template <class Form>
void scan_escapes(Content& c) {
    for (std::uint64_t i = 0; i < c.length; ++i) {
        const std::uint8_t* ch = char_at<Form>(c.first, i);
        if (Form::plain(ch)) continue;
        if (Form::below_space(ch)) {
            c.hex_form = true;
            return;
        }
        if (const Entity* e = Form::entity(ch)) {
            ++c.escape_count;
            c.escape_surplus += e->text.size() - 1;
        }
    }
}

// Character content of an item of `length` characters: trimmed, scanned,
// and in hex form the whole untrimmed item. An item without characters
// gives empty content and is not read.
template <class Form>
Content prepare_characters(const std::uint8_t* item, std::uint64_t length, bool leading_space) {
    Content c;
    c.first = item;
    c.length = length;
    if (length == 0) return c;
    trim_spaces<Form>(c, leading_space);
    scan_escapes<Form>(c);
    if (c.hex_form) {
        c.first = item;
        c.length = length;
        c.hex_digits = 2 * Form::kBytes * length;
    }
    return c;
}

// Numeric text: the sign position dropped ("-" kept as the sign flag) and
// leading zeros removed, one "0" kept before a non-digit and for zero.
Content edit_numeric(const std::uint8_t* item, std::uint64_t length);

// The multi-byte check of a single-byte character item: offers every byte
// but the last to the multi-byte service, two bytes to consider each time;
// return_code keeps the latest result. False when a position is refused.
bool multibyte_check(const std::uint8_t* item, std::uint64_t length, std::int32_t& return_code);

// The multi-byte check and then the character content of a single-byte item
// without the leading-space option: what multibyte_check and
// prepare_characters give. When the item is plain ASCII text (no control
// byte, no special byte) before its trailing spaces, as a record's text
// field mostly is, both follow from one pass, eight bytes at a time.
// Returns false when the check refuses a position.
bool check_and_prepare_characters(const std::uint8_t* item, std::uint64_t length, std::int32_t& return_code,
                                  Content& content);

// A single-byte data item prepared by the options: numeric editing, the
// whole item as it is, or character content. The multi-byte check is the
// caller's.
Content prepare_alphanumeric(const std::uint8_t* item, std::uint64_t length, Options options);

}  // namespace ostrakon::xmlchk
