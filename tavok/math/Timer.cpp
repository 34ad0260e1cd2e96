#include "tavok/math/Timer.h"

#include "platform/system/Clock.h"

namespace tavok
{
namespace
{
uint64_t ticks()
{
    return static_cast<uint64_t>(platform::clock().counter());
}
} // namespace

void Timer::expire_now(uint64_t duration)
{
    start_ = ticks() > duration ? ticks() - duration : 0;
    duration_ = duration;
}

} // namespace tavok
