// Module linkage: argument information and name lookup in the module table.
#include "runtime/linkage.h"

namespace ostrakon {
namespace {

std::int32_t refused_module(Args) { return kRtsLinkageRefused; }

// Applied to the wanted name only: a table row whose own name ends in a space can never match.
std::string_view without_trailing_spaces(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace

Arg rts_arg(Args args, std::uint32_t n) {
    // Testing n for 0 first keeps n - 1 from wrapping. A null address counts as not passed, so its
    // length is dropped too.
    if (n == 0 || n > args.size() || args[n - 1].addr == nullptr) return {};
    return args[n - 1];
}

std::uint32_t rts_arg_info(Args args, std::uint32_t n) {
    if (n == 0) return static_cast<std::uint32_t>(args.size());
    return rts_arg(args, n).len;
}

ModuleEntry rts_find_module(std::span<const ModuleRow> table, std::string_view name, ModuleBinding& binding) {
    if (binding.entry != nullptr) return binding.entry;
    const std::string_view wanted = without_trailing_spaces(name);
    // Set before the search, so a miss is cached as well: later calls with this binding return
    // refused_module without searching again.
    binding.entry = refused_module;
    for (const ModuleRow& row : table) {
        if (row.name == wanted) {
            binding.entry = row.entry;
            break;
        }
    }
    return binding.entry;
}

}  // namespace ostrakon
