#include "tavok/random/Random.h"

#include <atomic>

namespace tavok
{
namespace
{

// Atomic: the loading thread builds game objects that draw numbers too.
std::atomic<uint32_t> state{1};

} // namespace

int rand()
{
    uint32_t current = state.load(std::memory_order_relaxed);
    uint32_t next = 0;
    do
        next = current * 214013u + 2531011u;
    while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void srand(uint32_t seed)
{
    state.store(seed, std::memory_order_relaxed);
}

} // namespace tavok
