/*
 * Chooses a tick source from the processor record and the platform clock. clock_now and
 * clock_frequency test the sources in the same order, so a change to one must be made in the
 * other, or ticks would be divided by another counter's rate.
 */
#include "tavok/diag/Clock.h"

#include "platform/system/Clock.h"
#include "platform/system/Cpu.h"
#include "tavok/diag/CpuInfo.h"

namespace tavok
{

uint64_t clock_now(const CpuInfo& info, const platform::Cpu& cpu, const platform::Clock& clock)
{
    if (info.features() & CpuInfo::timestamp_counter)
        if (const std::optional<uint64_t> ticks = cpu.read_timestamp())
            return *ticks;
    if (clock.counter_frequency() > 0)
        return static_cast<uint64_t>(clock.counter());
    return clock.tick_count();
}

uint64_t clock_frequency(const CpuInfo& info, const platform::Clock& clock)
{
    if (info.features() & CpuInfo::timestamp_counter)
        return info.frequency();
    const int64_t frequency = clock.counter_frequency();
    if (frequency > 0)
        return static_cast<uint64_t>(frequency);
    // The last resort counts milliseconds: 2500 ticks at 1000 per second are 2.5 seconds.
    return 1000;
}

uint64_t clock_now()
{
    return clock_now(cpu_info(), platform::cpu(), platform::clock());
}

uint64_t clock_frequency()
{
    return clock_frequency(cpu_info(), platform::clock());
}

uint64_t cached_clock_frequency()
{
    static const uint64_t frequency = clock_frequency();
    return frequency;
}

} // namespace tavok
