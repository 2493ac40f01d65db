// The library's one table of module entries, by the names callers look
// them up with, and the lookup in it.
#pragma once

#include <span>
#include <string_view>

#include "runtime/linkage.h"

namespace ostrakon {

std::span<const ModuleRow> library_modules();

// rts_find_module in the library's table.
ModuleEntry find_library_module(std::string_view name, ModuleBinding& binding);

}  // namespace ostrakon
