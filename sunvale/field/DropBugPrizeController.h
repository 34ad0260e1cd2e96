#pragma once

#include "sunvale/field/PathDropController.h"

#include <memory>

namespace tavok::sunvale
{

class DroppedItem;

// A prize falling out of a killed pest (or given by the altar) at 500 field units per second,
// lifted by the walker's height; the prize records every point it passes. A loaded one has landed.
class DropBugPrizeController : public PathDropController
{
public:
    DropBugPrizeController() = default;
    DropBugPrizeController(const math::Point2<int>& start, const math::Point2<int>& end,
                           std::shared_ptr<DroppedItem> prize);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    void update(float seconds) override;

    const math::Point2<int>& position() const { return position_; }
    const std::shared_ptr<DroppedItem>& prize() const { return prize_; }

private:
    math::Point2<int> position_;
    std::shared_ptr<DroppedItem> prize_;
};

} // namespace tavok::sunvale
