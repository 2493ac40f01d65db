// Characters: moves into fixed-width fields, padded names and their
// comparison, the digit test.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace ostrakon {

// Copies as much of the source as fits into the destination, left-justified,
// and fills the rest of the destination with spaces.
void rts_move(const char* source, std::size_t source_length, char* destination,
              std::size_t width);

// A name padded with spaces to a field's width, made at compile time, so that
// a field is compared with it over its whole width in one comparison. A name
// longer than the field does not compile.
template <std::size_t Width>
struct PaddedName {
    std::array<char, Width> text{};
    template <std::size_t N>
    consteval PaddedName(const char (&name)[N]) {
        static_assert(N - 1 <= Width, "the name is longer than its field");
        for (std::size_t i = 0; i < Width; ++i) text[i] = i < N - 1 ? name[i] : ' ';
    }
};

template <std::size_t Width>
bool rts_field_equals(const std::array<char, Width>& field, std::type_identity_t<PaddedName<Width>> name) {
    return std::memcmp(field.data(), name.text.data(), Width) == 0;
}

constexpr bool rts_is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace ostrakon
