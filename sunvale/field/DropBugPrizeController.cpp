/*
 * Moves a prize along a path walker's route and appends each rounded point to the prize's own
 * path. The constructor adds the start, and each update before the finish adds one more point. A
 * loaded drop adds just its end point.
 */
#include "sunvale/field/DropBugPrizeController.h"

#include "sunvale/field/DropSpeeds.h"
#include "sunvale/items/DroppedItem.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{
const Factory<DropBugPrizeController> drop_bug_prize_factory("class tavok::sunvale::DropBugPrizeController");
} // namespace

DropBugPrizeController::DropBugPrizeController(const math::Point2<int>& start, const math::Point2<int>& end,
                                               std::shared_ptr<DroppedItem> prize)
    : PathDropController(start, end, drop_start_speed), position_(start), prize_(std::move(prize))
{
    if (prize_)
        prize_->add_path_point(start);
}

void DropBugPrizeController::write(io::OStream& out) const
{
    write_head(out);
    io::write_point2(out, position_);
    write_end(out);
    io::write_shared_ptr(out, prize_);
}

void DropBugPrizeController::read(io::IStream& in)
{
    read_head(in);
    // The stored position keeps the fields after it aligned; its value is overwritten below.
    io::read_raw8(in, position_);
    read_end(in);
    io::read_shared_ptr(in, prize_);
    // A saved drop lands at once.
    position_ = end();
    if (prize_)
        prize_->add_path_point(position_);
    finish();
}

void DropBugPrizeController::update(float seconds)
{
    if (is_finished())
        return;
    // The walker is stepped directly, without accelerated_step, so the speed is not raised here.
    walker().update(seconds);
    const math::Vector2<float> at = walker().position();
    // The height is added before rounding: a y of 120.4 and a height of 10 give 130.9, cut to 130.
    position_ = {static_cast<int>(at.x() + 0.5f), static_cast<int>(at.y() + walker().height() + 0.5f)};
    if (prize_)
        prize_->add_path_point(position_);
    if (walker().is_finished())
        finish();
}

} // namespace tavok::sunvale
