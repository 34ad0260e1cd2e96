#pragma once

#include <cstdint>

namespace platform
{

// Time as the layers above expect it: a 32-bit millisecond clock that wraps like the
// multimedia timer, a system tick count, and a high-resolution counter with its frequency.
class Clock
{
public:
    virtual ~Clock() = default;

    // Multimedia clock: milliseconds since an arbitrary start, wrapping at 2^32.
    virtual uint32_t milliseconds() const = 0;
    // System tick count in milliseconds, wrapping at 2^32.
    virtual uint32_t tick_count() const = 0;
    // High-resolution counter and its ticks per second.
    virtual int64_t counter() const = 0;
    virtual int64_t counter_frequency() const = 0;
};

// The monotonic system clock.
class SystemClock final : public Clock
{
public:
    uint32_t milliseconds() const override;
    uint32_t tick_count() const override;
    int64_t counter() const override;
    int64_t counter_frequency() const override;
};

// A clock that moves only when told to; tests inject it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(uint32_t start_ms = 0) : now_us_(static_cast<int64_t>(start_ms) * 1000) {}

    void advance_ms(uint32_t ms) { now_us_ += static_cast<int64_t>(ms) * 1000; }
    void advance_us(int64_t us) { now_us_ += us; }
    void set_ms(uint32_t ms) { now_us_ = static_cast<int64_t>(ms) * 1000; }

    uint32_t milliseconds() const override { return static_cast<uint32_t>(now_us_ / 1000); }
    uint32_t tick_count() const override { return milliseconds(); }
    int64_t counter() const override { return now_us_; }
    int64_t counter_frequency() const override { return 1000000; }

private:
    int64_t now_us_;
};

// The process's clock: the system clock unless a test installed another.
const Clock& clock();
// Installs a clock for the whole process (tests); null restores the system clock.
// The caller keeps the clock alive while it is installed.
void set_clock(const Clock* clock);

} // namespace platform
