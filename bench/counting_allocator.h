// Replaces the global allocation functions with ones that count, so a
// benchmark can show that the code it measures allocates nothing.
#pragma once

#include <cstddef>

namespace ostrakon::bench {

// Allocations made through the global operator new since the start.
std::size_t allocation_count();

}  // namespace ostrakon::bench
