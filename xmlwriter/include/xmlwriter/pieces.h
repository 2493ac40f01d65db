// The writer's pieces for a caller that lays out a document of its own and
// writes it straight into memory: an element's name and a one-byte item's
// content, measured as the writer measures them, and the element or its
// content written as the writer writes it. A caller that builds its
// document this way leaves the writer's state as the writer's calls would
// have left it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "xmlwriter/xmlchk.h"

namespace ostrakon::xmlchk {

enum class NamePrefix { none, underscore, slash };

// The element name exactly as passed, and the prefix its first bytes ask
// for: "_" before a leading digit; "/" then "_" in place of the "/" of a
// name that is "/" followed by a digit.
struct ElementName {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t length = 0;
    NamePrefix prefix = NamePrefix::none;
};

ElementName element_name(Bytes name);

// The content of an element, ready to be measured and written: `length`
// characters of the item's form from `first`, which points into the data
// item (or at a literal "0" after numeric editing).
struct Content {
    const std::uint8_t* first = nullptr;
    std::uint64_t length = 0;
    std::uint64_t escape_count = 0;
    std::uint64_t escape_surplus = 0;  // characters the entity texts add
    bool hex_form = false;             // the whole item as hex digits instead
    std::uint64_t hex_digits = 0;
    bool sign = false;  // "-" before numeric content

    bool operator==(const Content&) const = default;
};

// The characters each piece takes, prefix and hex markers included.
inline std::uint64_t prefix_size(const ElementName& name) { return name.prefix == NamePrefix::none ? 0 : 1; }
inline std::uint64_t lone_tag_size(const ElementName& name) { return name.length + 2 + prefix_size(name); }
inline std::uint64_t element_size(const ElementName& name, const Content& c) {
    const std::uint64_t tags = 2 * name.length + 2 * prefix_size(name);
    if (c.hex_form) return tags + 13 + c.hex_digits;
    return tags + 5 + c.length + c.escape_surplus + (c.sign ? 1 : 0);
}

// The special characters and the texts that replace them, in the order
// the escaping walk tests them.
struct Entity {
    char character;
    std::string_view text;
};
inline constexpr Entity kEntities[] = {
    {'&', "&amp;"}, {'>', "&gt;"}, {'<', "&lt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
};

// Which entity text, if any, replaces each byte value.
constexpr std::array<std::int8_t, 256> entity_index_table() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < std::size(kEntities); ++i) {
        table[static_cast<std::uint8_t>(kEntities[i].character)] = static_cast<std::int8_t>(i);
    }
    return table;
}
inline constexpr std::array<std::int8_t, 256> kEntityIndex = entity_index_table();

// The content of a one-byte single-byte item without options, found at
// once: the byte is its own trimmed text (a space too), so only whether it
// needs an entity or hex form is left to find. Inline: a caller prepares its
// one-byte fields on every document.
inline Content prepare_single_byte(const std::uint8_t* item) {
    Content c;
    c.first = item;
    c.length = 1;
    if (*item < 0x20) {
        c.hex_form = true;
        c.hex_digits = 2;
    } else if (const std::int8_t e = kEntityIndex[*item]; e >= 0) {
        c.escape_count = 1;
        c.escape_surplus = kEntities[e].text.size() - 1;
    }
    return c;
}

// A single-byte element from its content, tags included, or the content
// alone, written from `at`; each returns the end of what it wrote. The
// caller has made room for element_size(name, content) bytes.
std::uint8_t* write_element(std::uint8_t* at, const ElementName& name, const Content& content);
std::uint8_t* write_content(std::uint8_t* at, const Content& content);

}  // namespace ostrakon::xmlchk
