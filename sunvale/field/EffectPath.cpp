/*
 * Builds a timed curve from three keys and samples it for positions or for drawing. The
 * constructor adds no keys, so rebuild must run before position_at or draw.
 */
#include "sunvale/field/EffectPath.h"

#include "tavok/interpolation/CubicInterpolator.h"
#include "zest/graphics/Graphics.h"

namespace tavok::sunvale
{

EffectPath::EffectPath() : interpolator_(std::make_shared<g::CubicInterpolator<math::Vector2<float>>>())
{
    interpolator_->set_start_tangent({0, 0});
    interpolator_->set_end_tangent({0, 0});
}

EffectPath::~EffectPath() = default;

void EffectPath::rebuild()
{
    // Without clearing, keys of an earlier curve would stay among the new ones.
    interpolator_->clear_keys();
    interpolator_->add_key(start_, 0);
    // With the default points and k of 30, the middle is (530, 370), reached at time 5 of 10.
    const math::Vector2<float> middle((start_.x() + end_.x()) / 2 + interpolator_k_,
                                      (start_.y() + end_.y()) / 2 - interpolator_k_);
    interpolator_->add_key(middle, time_ / 2);
    interpolator_->add_key(end_, time_);
}

math::Vector2<float> EffectPath::position_at(float t) const
{
    return interpolator_->value(t);
}

void EffectPath::draw(Zest::Graphics* graphics) const
{
    math::Vector2<float> previous = start_;
    // Counted steps: adding 0.01 to a float would drift and take one step too many or few.
    const int steps = static_cast<int>(time_ * 100.0f);
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) * 0.01f;
        // A time of 10 gives 1000 steps; the last reaches t = 10 and stops here, so the chain ends
        // at the point for 9.99.
        if (t >= time_)
            break;
        const math::Vector2<float> point = interpolator_->value(t);
        graphics->DrawLine(static_cast<int>(previous.x()), static_cast<int>(previous.y()),
                           static_cast<int>(point.x()), static_cast<int>(point.y()));
        previous = point;
    }
}

} // namespace tavok::sunvale
