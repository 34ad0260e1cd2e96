#pragma once

#include "sunvale/helper/HelperTarget.h"

namespace tavok::sunvale
{

class Farm;
class Helper;

// A starved helper's way home: to the rightmost column of the middle row it can reach. Built
// while standing in that column, it sets the helper at home.
class HelperTargetGoHome final : public HelperTarget
{
public:
    HelperTargetGoHome(Farm* farm, const WayMap::NodeIndex& start, Helper* helper);

    void update(float dt) override { timer_ -= dt; }
    // A used-up way ends at once; a helper boxed in waits its second before searching again.
    bool is_finished() const override { return timer_ <= 0.0f || (found_ && path_.empty()); }
    void restart() { timer_ = 1.0f; }

private:
    float timer_ = 1.0f;
    bool found_ = false;
};

} // namespace tavok::sunvale
