#include "lumo/draw/EngineRandom.h"

#include "platform/system/Clock.h"
#include "tavok/random/Random.h"

#include <cstdint>

namespace tavok::lumo
{
namespace
{

uint32_t state = 0;

uint32_t advance()
{
    state = state * 214013u + 2531011u;
    return state;
}

} // namespace

void seed_random(unsigned seed)
{
    state = seed != 0 ? seed : platform::clock().tick_count();
}

float random_float(float a, float b)
{
    // The float nearest to 1 / 65535, used as a double.
    constexpr double c = static_cast<double>(1.0f / 65535.0f);
    const uint32_t s = advance();
    return static_cast<float>(a + static_cast<double>(s >> 16) * c * (b - a));
}

int random_int(unsigned a, unsigned b)
{
    const uint32_t s = advance();
    const uint32_t mixed = (s >> 15) ^ s;
    const uint32_t span = b - a + 1;
    // The full 32-bit range leaves span 0: every value is in range.
    return static_cast<int>(a + (span == 0 ? mixed : mixed % span));
}

float random_between(float a, float b)
{
    if (!(b > a))
        return a;
    return a + (b - a) * (static_cast<float>(tavok::rand() % 101) / 100);
}

} // namespace tavok::lumo
