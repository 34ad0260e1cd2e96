#pragma once

#include "sunvale/helper/HelperTarget.h"

namespace tavok::sunvale
{

class Farm;

// Wanders to a random free cell; the brain looks for work again each second of it.
class HelperTargetWalk final : public HelperTarget
{
public:
    HelperTargetWalk(Farm* farm, const WayMap::NodeIndex& start);

    void update(float dt) override { timer_ -= dt; }
    bool is_finished() const override { return timer_ <= 0.0f || path_.empty(); }
    // Another second before the brain looks again.
    void restart() { timer_ = 1.0f; }

private:
    float timer_ = 1.0f;
};

} // namespace tavok::sunvale
