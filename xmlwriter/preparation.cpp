// Option decoding, name prefixes, piece sizes, numeric editing and the
// multi-byte check.
#include "preparation.h"

namespace ostrakon::xmlchk {
namespace {

constexpr std::uint8_t kZero[] = {'0'};

bool is_digit_byte(std::uint8_t b) { return rts_is_digit(static_cast<char>(b)); }


// The number of ASCII bytes the run starts with, eight at a time.
std::uint64_t ascii_prefix(const std::uint8_t* run, std::uint64_t n) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t p = 0;
    for (std::uint64_t eight; p + 8 <= n; p += 8) {
        std::memcpy(&eight, run + p, 8);
        if ((eight & kHighBits) != 0) break;
    }
    while (p < n && run[p] < 0x80) ++p;
    return p;
}

// The start of the run's trailing spaces, eight at a time: spaces are
// ASCII, so the check need not test them again.
std::uint64_t start_of_trailing_spaces(const std::uint8_t* run, std::uint64_t n) {
    constexpr std::uint64_t kEightSpaces = 0x2020202020202020;
    for (std::uint64_t eight; n >= 8; n -= 8) {
        std::memcpy(&eight, run + n - 8, 8);
        if (eight != kEightSpaces) break;
    }
    while (n > 0 && run[n - 1] == ' ') --n;
    return n;
}

// Whether every byte is ASCII and plain: no control byte and none that an
// entity replaces. A word is tested at once for a high bit, a byte below
// 0x20 and each special byte (a byte equal to c is a zero byte of w ^ c);
// a word these tests wrongly suspect only sends the item the slow way.
bool plain_ascii(const std::uint8_t* run, std::uint64_t n) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto has_below = [](std::uint64_t w, std::uint8_t b) { return (w - kOnes * b) & ~w & kHighs; };
    std::uint64_t p = 0;
    for (std::uint64_t w; p + 8 <= n; p += 8) {
        std::memcpy(&w, run + p, 8);
        std::uint64_t suspect = (w & kHighs) | has_below(w, 0x20);
        for (const Entity& e : kEntities) suspect |= has_below(w ^ (kOnes * static_cast<std::uint8_t>(e.character)), 1);
        if (suspect != 0) return false;
    }
    for (; p < n; ++p) {
        if (run[p] >= 0x80 || !kPlainByte[run[p]]) return false;
    }
    return true;
}

}  // namespace

Options decode_options(std::uint8_t flags) {
    Options o;
    unsigned rest = flags;
    if (rest >= 16) {
        o.leading_space = true;
        rest -= 16;
    }
    if (rest >= 2) {
        o.as_is = true;
        rest -= 2;
    }
    o.numeric = rest >= 1;
    return o;
}

ElementName element_name(Bytes name) {
    ElementName n;
    n.bytes = name.data;
    n.length = n.bytes == nullptr ? 0 : name.size;
    if (n.length >= 1 && is_digit_byte(n.bytes[0])) {
        n.prefix = NamePrefix::underscore;
    } else if (n.length >= 2 && n.bytes[0] == '/' && is_digit_byte(n.bytes[1])) {
        n.prefix = NamePrefix::slash;
    }
    return n;
}

Content edit_numeric(const std::uint8_t* item, std::uint64_t length) {
    Content c;
    c.first = item;
    c.length = length;
    if (length == 0) return c;
    if (item[0] == '-' || item[0] == ' ') {
        c.sign = item[0] == '-';
        ++c.first;
        --c.length;
    }
    std::uint64_t zeros = 0;
    while (zeros < c.length && c.first[zeros] == '0') ++zeros;
    if (zeros == c.length) {
        c.first = kZero;
        c.length = 1;
        return c;
    }
    // Keep one zero when the first byte after the zeros is no digit, so
    // " 0000.50" keeps "0.50" and " 0 " keeps "0 ".
    if (zeros > 0 && !is_digit_byte(c.first[zeros])) --zeros;
    c.first += zeros;
    c.length -= zeros;
    return c;
}

// The service judges an ASCII byte 1 without looking further, so a run of
// them is judged at once: a record's text field is mostly ASCII padding.
bool multibyte_check(const std::uint8_t* item, std::uint64_t length, std::int32_t& return_code) {
    if (length < 2) return true;
    const std::uint64_t offered = length - 1;
    const std::uint64_t before_spaces = start_of_trailing_spaces(item, offered);
    std::uint64_t p = ascii_prefix(item, before_spaces);
    if (p == before_spaces) p = offered;
    if (p > 0) return_code = 1;
    for (; p < offered; ++p) {
        return_code = rts_mbcs_char_len(item + p, 2);
        if (return_code < 0) return false;
    }
    return true;
}

bool check_and_prepare_characters(const std::uint8_t* item, std::uint64_t length, std::int32_t& return_code,
                                  Content& content) {
    if (length >= 2) {
        const std::uint64_t text = start_of_trailing_spaces(item, length);
        // Every byte offered is then ASCII, and at least one is offered.
        if (text > 0 && plain_ascii(item, text)) {
            return_code = 1;
            content = Content{};
            content.first = item;
            content.length = text;
            return true;
        }
    }
    if (!multibyte_check(item, length, return_code)) return false;
    content = prepare_characters<AlphanumericForm>(item, length, false);
    return true;
}

Content prepare_alphanumeric(const std::uint8_t* item, std::uint64_t length, Options options) {
    if (!options.numeric) return prepare_characters<AlphanumericForm>(item, length, options.leading_space);
    if (!options.as_is) return edit_numeric(item, length);
    Content whole;
    whole.first = item;
    whole.length = length;
    return whole;
}

}  // namespace ostrakon::xmlchk
