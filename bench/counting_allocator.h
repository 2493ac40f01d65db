// Replaces the global allocation functions with ones that count, so a
// benchmark can show that the code it measures allocates nothing; C
// libraries that take allocation hooks count through the same counter.
#pragma once

#include <cstddef>

namespace ostrakon::bench {

// Allocations made through the global operator new or the hooks below since
// the start.
std::size_t allocation_count();

// malloc, realloc and free that count, for a C library's allocation hooks.
void* counted_malloc(std::size_t size);
void* counted_realloc(void* p, std::size_t size);
void counted_free(void* p);

}  // namespace ostrakon::bench
