// Option decoding, name prefixes, piece sizes, numeric editing and the
// multi-byte check.
#include "preparation.h"

#include "runtime/byte_words.h"

namespace ostrakon::xmlchk {
namespace {

constexpr std::uint8_t kZero[] = {'0'};

bool is_digit_byte(std::uint8_t b) { return rts_is_digit(static_cast<char>(b)); }

// The number of ASCII bytes the run starts with, eight at a time.
std::uint64_t ascii_prefix(const std::uint8_t* run, std::uint64_t n) {
    std::uint64_t p = 0;
    while (p + 8 <= n && byte_words::high_bytes(byte_words::load<std::uint64_t>(run + p)) == 0) p += 8;
    while (p < n && run[p] < 0x80) ++p;
    return p;
}

// Spaces are ASCII, so the check need not test the trailing ones again.
std::uint64_t start_of_trailing_spaces(const std::uint8_t* run, std::uint64_t n) {
    return byte_words::length_without_trailing_spaces(run, static_cast<std::size_t>(n));
}

// The bytes that are ASCII and plain: no control byte and none that an
// entity replaces.
std::uint64_t plain_ascii_bytes(std::uint64_t w) {
    std::uint64_t plain = byte_words::printable_ascii_bytes(w);
    for (const Entity& e : kEntities) {
        plain &= byte_words::bytes_other_than(w, static_cast<std::uint8_t>(e.character));
    }
    return plain;
}

// Whether every byte is ASCII and plain, eight at a time.
bool plain_ascii(const std::uint8_t* run, std::uint64_t n) {
    std::uint64_t p = 0;
    for (; p + 8 <= n; p += 8) {
        if (!byte_words::all(plain_ascii_bytes(byte_words::load<std::uint64_t>(run + p)))) return false;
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
