// The module calling convention and linkage: every argument travels by
// reference with its length in bytes, entries are found by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ostrakon {

// An argument that is not passed is {nullptr, 0}. Every entry returns a
// signed 32-bit code.

struct Arg {
    void* addr = nullptr;
    std::uint32_t len = 0;
};
using Args = std::span<const Arg>;
using ModuleEntry = std::int32_t (*)(Args);

// Argument information: n = 0 gives the number of arguments passed; n >= 1
// gives the length in bytes of argument n, 0 when it was not passed.
std::uint32_t rts_arg_info(Args args, std::uint32_t n);

// Argument n (1-based) as it was passed, {nullptr, 0} beyond the count.
Arg rts_arg(Args args, std::uint32_t n);

// What an entry returns when the linkage cannot run it: the name is not in
// the module table, or an argument is shorter than the entry requires.
inline constexpr std::int32_t kRtsLinkageRefused = -1;

struct ModuleRow {
    std::string_view name;
    ModuleEntry entry;
};

// A caller's cached resolution of a module name.
struct ModuleBinding {
    ModuleEntry entry = nullptr;
};

// Resolves a module name (trailing spaces ignored, case-sensitive) in a
// module table and stores it in the binding; a binding that already holds an
// entry is returned as it is. A name not in the table resolves to an entry
// that touches nothing and returns kRtsLinkageRefused, so a caller always
// gets something callable.
ModuleEntry rts_find_module(std::span<const ModuleRow> table, std::string_view name, ModuleBinding& binding);

}  // namespace ostrakon
