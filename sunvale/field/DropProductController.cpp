/*
 * Tracks the position of an accelerating drop that holds no item of its own; others read the point
 * through position(). It stays in floats, unrounded.
 */
#include "sunvale/field/DropProductController.h"

#include "sunvale/field/DropSpeeds.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{
const Factory<DropProductController> drop_product_factory("class tavok::sunvale::DropProductController");
} // namespace

DropProductController::DropProductController(const math::Point2<int>& start, const math::Point2<int>& end)
    : PathDropController(start, end, drop_start_speed),
      position_(static_cast<float>(start.x()), static_cast<float>(start.y()))
{
}

void DropProductController::write(io::OStream& out) const
{
    write_head(out);
    write_end(out);
}

void DropProductController::read(io::IStream& in)
{
    // The record has no position between head and end, unlike the other drops, so the point must
    // be rebuilt from end().
    read_head(in);
    read_end(in);
    // A saved drop lands at once.
    position_ = {static_cast<float>(end().x()), static_cast<float>(end().y())};
    finish();
}

void DropProductController::update(float seconds)
{
    if (is_finished())
        return;
    // The position is taken before the finish test, so the walker's last point is kept.
    position_ = accelerated_step(walker(), seconds);
    if (walker().is_finished())
        finish();
}

} // namespace tavok::sunvale
