#pragma once

#include "sunvale/field/PathDropController.h"
#include "tavok/math/Vector2.h"

namespace tavok::sunvale
{

// A product thrown from its plant to the ground: straight to its landing point, from 500 field
// units per second, 100 faster every second. A loaded one has landed.
class DropProductController : public PathDropController
{
public:
    DropProductController() = default;
    DropProductController(const math::Point2<int>& start, const math::Point2<int>& end);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    void update(float seconds) override;

    const math::Vector2<float>& position() const { return position_; }

private:
    math::Vector2<float> position_;
};

} // namespace tavok::sunvale
