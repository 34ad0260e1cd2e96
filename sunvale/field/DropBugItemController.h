#pragma once

#include "sunvale/field/PathDropController.h"

#include <memory>

namespace tavok::sunvale
{

class QuestItem;

// A quest item falling out of a killed pest to its place on the field, accelerating like a
// product; the item follows the drop. A loaded one has landed.
class DropBugItemController : public PathDropController
{
public:
    DropBugItemController() = default;
    DropBugItemController(const math::Point2<int>& start, const math::Point2<int>& end,
                          std::shared_ptr<QuestItem> item);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    void update(float seconds) override;

    const math::Point2<int>& position() const { return position_; }
    const std::shared_ptr<QuestItem>& item() const { return item_; }

private:
    math::Point2<int> position_;
    std::shared_ptr<QuestItem> item_;
};

} // namespace tavok::sunvale
