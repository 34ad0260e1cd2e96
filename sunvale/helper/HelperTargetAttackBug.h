#pragma once

#include "sunvale/helper/HelperTarget.h"
#include "tavok/math/Vector2.h"

#include <memory>

namespace tavok::sunvale
{

class Farm;
class FarmPest;
class Helper;

// Walks to a pest and strikes it while in range, following it when it has moved on; done when
// the pest is dead, leaving, or cannot be reached.
class HelperTargetAttackBug final : public HelperTarget
{
public:
    // A pest further than this from where the path was made makes the helper search again.
    static constexpr float repath_distance = 30.0f;

    HelperTargetAttackBug(Farm* farm, Helper* helper, const WayMap::NodeIndex& start,
                          std::shared_ptr<FarmPest> bug);

    void update(float dt) override;
    bool is_finished() const override;
    float speed_factor() const override;
    Zest::Image* icon() const override { return icon_; }

    // A new path from the cell to the pest's cell.
    void repath(const WayMap::NodeIndex& start);

private:
    void strike();

    Farm* farm_;
    Helper* helper_;
    std::shared_ptr<FarmPest> bug_;
    bool path_failed_ = true;
    math::Vector2<float> bug_position_{0.0f, 0.0f};
    Zest::Image* icon_;
};

} // namespace tavok::sunvale
