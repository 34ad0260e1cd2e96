/*
 * Spoils the day at each attack whatever its damage, so even one of 0 clears the run while
 * counting() holds.
 */
#include "sunvale/medals/DontHitVegetationMedalManager.h"

namespace tavok::sunvale
{

DontHitVegetationMedalManager::DontHitVegetationMedalManager(Game* game) : CareDaysMedalManager(game) {}

void DontHitVegetationMedalManager::on_vegetation_attacked(Vegetation* /*vegetation*/, float /*damage*/)
{
    spoil();
}

} // namespace tavok::sunvale
