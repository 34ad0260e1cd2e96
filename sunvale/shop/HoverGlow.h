#pragma once

#include "sunvale/motion/FloatTween.h"

namespace tavok::sunvale
{

// A shop picture's light between its resting value and 1: it rises under the pointer and falls
// back when the pointer leaves, each glide timed by the share of the way still to go, and a
// reversal half-way goes on from where the light stands.
class HoverGlow
{
public:
    // The whole way up takes rise_time seconds, the whole way down fall_time.
    HoverGlow(float low, float rise_time, float fall_time, float value = 1.0f)
        : tween_(value), low_(low), rise_time_(rise_time), fall_time_(fall_time)
    {
    }

    void rise() { glide(1.0f, (1.0f - stop()) * rise_time_ / (1.0f - low_)); }
    void fall()
    {
        const float value = stop();
        glide(low_, (value - low_) * fall_time_ / (1.0f - low_));
    }
    // Stands still at the value.
    void rest_at(float value) { tween_ = FloatTween(value); }
    bool update(float seconds) { return tween_.update(seconds); }
    float value() const { return tween_.value(); }
    float low() const { return low_; }
    // 0 at rest, 1 when fully lit.
    float share() const { return (value() - low_) / (1.0f - low_); }

private:
    float stop()
    {
        const float value = tween_.value();
        tween_.finish();
        tween_.set_value(value);
        return value;
    }
    void glide(float target, float seconds) { tween_.start(target, seconds); }

    FloatTween tween_;
    float low_;
    float rise_time_;
    float fall_time_;
};

} // namespace tavok::sunvale
