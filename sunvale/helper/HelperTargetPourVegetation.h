#pragma once

#include "sunvale/helper/HelperTarget.h"

#include <memory>

namespace tavok::sunvale
{

class Farm;
class Ridge;

// Walks to a thirsty plant's ridge and waters it, at no cost of water; done when it cannot be
// reached or the ridge holds no thirsty plant any more.
class HelperTargetPourVegetation final : public HelperTarget
{
public:
    HelperTargetPourVegetation(Farm* farm, const WayMap::NodeIndex& start, std::shared_ptr<Ridge> ridge);

    void update(float dt) override;
    bool is_finished() const override;
    float speed_factor() const override;
    Zest::Image* icon() const override { return icon_; }

private:
    Farm* farm_;
    std::shared_ptr<Ridge> ridge_;
    bool path_found_ = false;
    Zest::Image* icon_;
};

} // namespace tavok::sunvale
