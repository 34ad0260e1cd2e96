#pragma once

#include "tavok/math/Vector2.h"

#include <memory>

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::g
{
template <typename Point> class CubicInterpolator;
} // namespace tavok::g

namespace tavok::sunvale
{

// A curved flight from a start to an end over a given time: a spline through the start, a
// middle point bent up and to the right by k, and the end, at rest at both ends.
class EffectPath
{
public:
    EffectPath();
    ~EffectPath();
    EffectPath(const EffectPath&) = delete;
    EffectPath& operator=(const EffectPath&) = delete;

    // Call rebuild after changing them.
    void set_start(const math::Vector2<float>& start) { start_ = start; }
    void set_end(const math::Vector2<float>& end) { end_ = end; }
    void set_time(float time) { time_ = time; }
    void set_k(float k) { interpolator_k_ = k; }
    void rebuild();

    math::Vector2<float> position_at(float t) const;
    void update(float) {}
    // The curve as a chain of lines, one per hundredth of a second.
    void draw(Zest::Graphics* graphics) const;

    float time() const { return time_; }

private:
    std::shared_ptr<g::CubicInterpolator<math::Vector2<float>>> interpolator_;
    math::Vector2<float> start_{200, 200};
    math::Vector2<float> end_{800, 600};
    float time_ = 10;
    float interpolator_k_ = 30;
};

} // namespace tavok::sunvale
