#pragma once

#include "sunvale/medals/CareDaysMedalManager.h"
#include "sunvale/medals/MedalKinds.h"

namespace tavok::sunvale
{

// Days on which no plant withers for thirst.
class DontDieVegetationMedalManager final : public CareDaysMedalManager<DontDieVegetationMedal>
{
public:
    explicit DontDieVegetationMedalManager(Game* game);

    // Only a plant that died of thirst (hunger at 0 or below) spoils the day.
    void on_vegetation_died(Vegetation* vegetation) override;
};

} // namespace tavok::sunvale
