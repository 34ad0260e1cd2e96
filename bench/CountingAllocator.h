#pragma once

// Counts the program's heap allocations, for benchmarks that report allocations per frame or per
// call. Included by one source file of a benchmark program: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench
{
inline std::atomic<long> allocations{0};
} // namespace bench

// The counting operator new below takes its memory from malloc and its delete gives it back with
// free; GCC, seeing both inlined into the benchmarks' registration, takes them for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
