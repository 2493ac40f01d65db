// Every module entry of the library, by the name callers look it up with.
#include "calc/reckoner.h"
#include "runtime/runtime.h"

namespace ostrakon {
namespace {

constexpr ModuleRow kModules[] = {
    {"RECKONER", reckoner_module},
};

}  // namespace

std::span<const ModuleRow> library_modules() { return kModules; }

}  // namespace ostrakon
