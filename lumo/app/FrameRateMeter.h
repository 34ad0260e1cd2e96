#pragma once

#include "tavok/math/Timer.h"

#include <cstdint>

namespace tavok::lumo
{

// The interval between the engine application's ticks: the average rate over at least half a
// second and the longest interval of the last two seconds.
class FrameRateMeter
{
public:
    FrameRateMeter();

    // Called at the start of every tick, before restart_frame.
    void tick_done();
    void restart_frame() { frame_timer_.expire_now(0); }

    // The longest interval of the current window; 1 / this is the lowest rate.
    float longest_frame_seconds() const;
    // Ticks per second of the last measurement; 0 until one was made.
    float fps() const { return fps_; }

private:
    Timer frame_timer_;
    float fps_ = 0;
    uint64_t frames_ = 0;
    uint64_t longest_ = 0;
    uint64_t half_second_;
    uint64_t two_seconds_;
    Timer fps_timer_;
    Timer window_timer_;
};

} // namespace tavok::lumo
