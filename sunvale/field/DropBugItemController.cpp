/*
 * Moves a quest item along a path walker's route, handing it each rounded position. The item is
 * optional: without one the drop still runs and finishes. Reading takes the fields in the order
 * write puts them out.
 */
#include "sunvale/field/DropBugItemController.h"

#include "sunvale/field/DropSpeeds.h"
#include "sunvale/items/QuestItem.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{
const Factory<DropBugItemController> factory("class tavok::sunvale::DropBugItemController");

math::Point2<int> rounded(const math::Vector2<float>& v)
{
    return {static_cast<int>(v.x() + 0.5f), static_cast<int>(v.y() + 0.5f)};
}
} // namespace

DropBugItemController::DropBugItemController(const math::Point2<int>& start, const math::Point2<int>& end,
                                             std::shared_ptr<QuestItem> item)
    : PathDropController(start, end, drop_start_speed), position_(start), item_(std::move(item))
{
    if (item_)
        item_->set_position(start);
}

void DropBugItemController::write(io::OStream& out) const
{
    write_head(out);
    io::write_point2(out, position_);
    write_end(out);
    io::write_shared_ptr(out, item_);
}

void DropBugItemController::read(io::IStream& in)
{
    read_head(in);
    // Read only to get past its bytes in the record; the end point replaces the value below.
    io::read_raw8(in, position_);
    read_end(in);
    io::read_shared_ptr(in, item_);
    // A saved drop lands at once.
    position_ = end();
    if (item_)
        item_->set_position(position_);
    finish();
}

void DropBugItemController::update(float seconds)
{
    if (is_finished())
        return;
    // The speed rises before the move: from 500, a step of 0.1 seconds already runs at 510.
    position_ = rounded(accelerated_step(walker(), seconds));
    if (item_)
        item_->set_position(position_);
    // Tested after the item has moved, so it receives the last position before the drop finishes.
    if (walker().is_finished())
        finish();
}

} // namespace tavok::sunvale
