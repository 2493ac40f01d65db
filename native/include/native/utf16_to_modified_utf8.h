// UTF-16 as a Java string holds it, converted to the modified UTF-8 that the
// JVM's own string calls deliver: each code unit on its own, so that a
// string may be converted in pieces cut anywhere. U+0001 to U+007F take one
// byte; U+0000 and U+0080 to U+07FF two (U+0000 as C0 80, so the bytes hold
// no zero); every other unit three, each half of a surrogate pair on its own
// and a lone half like any other unit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrakon {

// What a conversion wrote, or that the units did not fit: the bytes written
// then are a part of the units' and say nothing more.
struct Utf16Conversion {
    std::size_t written;
    bool fits;
};

// Converts count units into out, which has room bytes; stops as soon as the
// next unit would not fit. Runs of ASCII go several units at a time.
Utf16Conversion utf16_to_modified_utf8(const std::uint16_t* units, std::size_t count, char* out, std::size_t room);

// The ways underneath, each exposed so that each is tested on a host that
// has it: four units at a time in a 64-bit word, which every target has,
// thirty-two at a time in SSE2 registers, which x86-64 has, and sixty-four
// in AVX2 registers, which utf16_to_modified_utf8 takes where the processor
// has them. AVX2 is built for 64-bit Linux alone: on Windows the stack
// keeps 16-byte alignment only, short of what a spilled AVX2 register needs
// from GCC.
Utf16Conversion utf16_to_modified_utf8_portable(const std::uint16_t* units, std::size_t count, char* out,
                                                std::size_t room);
#if defined(__SSE2__)
Utf16Conversion utf16_to_modified_utf8_sse2(const std::uint16_t* units, std::size_t count, char* out,
                                            std::size_t room);
#endif
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define OSTRAKON_UTF16_AVX2 1
Utf16Conversion utf16_to_modified_utf8_avx2(const std::uint16_t* units, std::size_t count, char* out,
                                            std::size_t room);
bool utf16_avx2_available();
#endif

}  // namespace ostrakon
