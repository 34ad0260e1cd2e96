#pragma once

#include <cstdint>

namespace platform
{
class Clock;
class Cpu;
} // namespace platform

namespace tavok
{
class CpuInfo;

// The fastest counter the machine offers: the time-stamp counter when usable, else the
// high-resolution counter when it works, else the millisecond tick count.
uint64_t clock_now();
// Ticks per second of the counter that clock_now reads.
uint64_t clock_frequency();
// clock_frequency, computed once per process.
uint64_t cached_clock_frequency();

// The same choices for a given processor record and services.
uint64_t clock_now(const CpuInfo& info, const platform::Cpu& cpu, const platform::Clock& clock);
uint64_t clock_frequency(const CpuInfo& info, const platform::Clock& clock);

} // namespace tavok
