/*
 * Turns a death by thirst into spoil(), which clears the run and makes on_day_end() pass over that
 * day; a null plant is ignored.
 */
#include "sunvale/medals/DontDieVegetationMedalManager.h"

#include "sunvale/plants/Vegetation.h"

namespace tavok::sunvale
{

DontDieVegetationMedalManager::DontDieVegetationMedalManager(Game* game) : CareDaysMedalManager(game) {}

void DontDieVegetationMedalManager::on_vegetation_died(Vegetation* vegetation)
{
    if (vegetation && vegetation->hunger() <= 0.0f)
        spoil();
}

} // namespace tavok::sunvale
