// Every module entry of the library, by the name callers look it up with.
#include "native/module_table.h"

#include "calc/reckoner.h"
#include "entries.h"

namespace ostrakon {
namespace {

constexpr ModuleRow kModules[] = {
    {"RECKONER", reckoner_module},
    {"XMLCHK", xmlchk_module},
    {"XMLCHK_RESET", xmlchk_reset_module},
    {"XMLCHK_GENERATE", xmlchk_generate_module},
    {"XMLCHK_GENERATE_NAT", xmlchk_generate_nat_module},
    {"XML2CALC", xml2calc_module},
};

}  // namespace

std::span<const ModuleRow> library_modules() { return kModules; }

ModuleEntry find_library_module(std::string_view name, ModuleBinding& binding) {
    return rts_find_module(library_modules(), name, binding);
}

}  // namespace ostrakon
