// Kept in a file of its own, so no call site sees through the replacement.
#include "counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

}  // namespace

namespace ostrakon::bench {

std::size_t allocation_count() { return allocations; }

void* counted_malloc(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}

void* counted_realloc(void* p, std::size_t size) {
    ++allocations;
    return std::realloc(p, size);
}

void counted_free(void* p) { std::free(p); }

}  // namespace ostrakon::bench

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
