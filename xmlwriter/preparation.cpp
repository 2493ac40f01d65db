// Option decoding, name prefixes, piece sizes and numeric editing.
#include "xmlwriter/preparation.h"

namespace ostrakon::xmlchk {
namespace {

constexpr std::uint8_t kZero[] = {'0'};

bool is_digit_byte(std::uint8_t b) { return rts_is_digit(static_cast<char>(b)); }

std::uint64_t prefix_size(const ElementName& name) { return name.prefix == NamePrefix::none ? 0 : 1; }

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

std::uint64_t lone_tag_size(const ElementName& name) { return name.length + 2 + prefix_size(name); }

std::uint64_t element_size(const ElementName& name, const Content& c) {
    const std::uint64_t tags = 2 * name.length + 2 * prefix_size(name);
    if (c.hex_form) return tags + 13 + c.hex_digits;
    return tags + 5 + c.length + c.escape_surplus + (c.sign ? 1 : 0);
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

Content prepare_alphanumeric(const std::uint8_t* item, std::uint64_t length, Options options) {
    if (!options.numeric) return prepare_characters<AlphanumericForm>(item, length, options.leading_space);
    if (!options.as_is) return edit_numeric(item, length);
    Content whole;
    whole.first = item;
    whole.length = length;
    return whole;
}

}  // namespace ostrakon::xmlchk
