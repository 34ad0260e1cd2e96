/*
 * Moves a value linearly to a target as update() feeds it time.
 */
#include "sunvale/motion/FloatTween.h"

namespace tavok::sunvale
{

void FloatTween::start(float target, float duration)
{
    if (duration <= 0.0f)
        return;
    active_ = true;
    from_ = value_;
    to_ = target;
    duration_ = duration;
    elapsed_ = 0.0f;
}

void FloatTween::finish()
{
    if (!active_)
        return;
    active_ = false;
    value_ = to_;
}

bool FloatTween::update(float dt)
{
    if (!active_)
        return false;
    elapsed_ += dt;
    // Landing on to_ itself avoids rounding drift. From 0 to 10 over 2 seconds, a first step of
    // 0.5 gives 2.5.
    if (duration_ <= elapsed_)
    {
        active_ = false;
        value_ = to_;
    }
    else
        value_ = from_ + (to_ - from_) * (elapsed_ / duration_);
    return true;
}

} // namespace tavok::sunvale
