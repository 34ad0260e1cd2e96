#pragma once

#include "sunvale/medals/CareDaysMedalManager.h"
#include "sunvale/medals/MedalKinds.h"

namespace tavok::sunvale
{

// Days on which no pest bites a plant.
class DontHitVegetationMedalManager final : public CareDaysMedalManager<DontHitVegetationMedal>
{
public:
    explicit DontHitVegetationMedalManager(Game* game);

    void on_vegetation_attacked(Vegetation* vegetation, float damage) override;
};

} // namespace tavok::sunvale
