#pragma once

#include "sunvale/powerups/PowerUpObject.h"
#include "tavok/math/Vector2.h"

#include <string>

namespace tavok::sunvale
{

// The power-up that gives presents: a click while it is ready drops one prize item, picked at
// random from its level's "items", at its level's drop point.
class Altar final : public PowerUpObject
{
public:
    explicit Altar(Farm* farm);

    // The present to drop, or an empty name for none.
    std::string pick_item() const;
    const std::string& items() const { return items_; }
    math::Point2<int> drop_point() const;

protected:
    // A key the level lacks keeps the value of the level read before.
    void load_level_values() override;
    void act(const math::Point2<int>& point) override;

private:
    math::Vector2<int> drop_offset_{0, 0};
    std::string items_;
    math::Point2<int> drop_position_{0, 0};
};

} // namespace tavok::sunvale
