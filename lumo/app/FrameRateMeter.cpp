/*
 * Counts ticks into a rate renewed about every half second, and keeps the longest frame of a
 * window of about two seconds.
 */
#include "lumo/app/FrameRateMeter.h"

#include <algorithm>

namespace tavok::lumo
{

FrameRateMeter::FrameRateMeter() : half_second_(Timer::frequency() / 2), two_seconds_(Timer::frequency() * 2)
{
    frame_timer_.expire_now(0);
    fps_timer_.expire_now(0);
    window_timer_.expire_now(0);
}

void FrameRateMeter::tick_done()
{
    const uint64_t frame = frame_timer_.elapsed();
    if (window_timer_.elapsed() <= two_seconds_)
        longest_ = std::max(longest_, frame);
    else
    {
        // The new window starts from the current frame, not from zero.
        longest_ = frame;
        window_timer_.expire_now(0);
    }
    ++frames_;
    const uint64_t elapsed = fps_timer_.elapsed();
    if (elapsed > half_second_)
    {
        // For example, 31 ticks in 516 ms give 31 * 1000 / 516, about 60.1.
        const uint64_t ms = elapsed * 1000 / Timer::frequency();
        fps_ = static_cast<float>(frames_) * 1000.0f / static_cast<float>(ms);
        frames_ = 0;
        fps_timer_.expire_now(0);
    }
}

float FrameRateMeter::longest_frame_seconds() const
{
    return static_cast<float>(longest_) / static_cast<float>(Timer::frequency());
}

} // namespace tavok::lumo
