#pragma once

#include "sunvale/helper/HelperTarget.h"

#include <memory>

namespace tavok::sunvale
{

class PlantField;
class Vegetation;

// Walks to a plant and gathers every ripe product it carries that fits into the storage; done
// when the plant cannot be reached, died, has nothing left or the storage is full.
class HelperTargetGatherProductOnVegetation final : public HelperTarget
{
public:
    // The plant must stand on a ridge.
    HelperTargetGatherProductOnVegetation(const WayMap::NodeIndex& start,
                                          std::shared_ptr<Vegetation> vegetation);

    void update(float dt) override;
    bool is_finished() const override;
    float speed_factor() const override;
    Zest::Image* icon() const override { return icon_; }

private:
    PlantField* farm_;
    // Shared, so that a plant taken off its ridge meanwhile ends the job rather than dangling.
    std::shared_ptr<Vegetation> vegetation_;
    bool path_found_ = false;
    Zest::Image* icon_;
};

} // namespace tavok::sunvale
