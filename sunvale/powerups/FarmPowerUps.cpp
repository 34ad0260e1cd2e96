/*
 * Puts five power-ups into the farm's slots, each built with a pointer back to that farm, and
 * finds them again by slot number. current_power_up picks the game's current farm and leaves the
 * lookup to farm_power_up. The pointers returned do not own the object.
 */
#include "sunvale/powerups/FarmPowerUps.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/powerups/Altar.h"
#include "sunvale/powerups/Clock.h"
#include "sunvale/powerups/Horn.h"
#include "sunvale/powerups/Neptun.h"
#include "sunvale/powerups/Owl.h"

namespace tavok::sunvale
{

void create_power_ups(Farm& farm)
{
    farm.set_power_up(Farm::owl_slot, std::make_shared<Owl>(&farm));
    farm.set_power_up(Farm::altar_slot, std::make_shared<Altar>(&farm));
    farm.set_power_up(Farm::neptun_slot, std::make_shared<Neptun>(&farm));
    farm.set_power_up(Farm::horn_slot, std::make_shared<Horn>(&farm));
    farm.set_power_up(Farm::clock_slot, std::make_shared<Clock>(&farm));
}

PowerUpBase* farm_power_up(const Farm& farm, int slot)
{
    // The plain int is checked before it is cast to the slot type.
    if (slot < 0 || slot >= Farm::power_up_slots)
        return nullptr;
    // The cast also gives null when the slot's object is not a PowerUpBase.
    return dynamic_cast<PowerUpBase*>(farm.power_up(static_cast<Farm::PowerUpSlot>(slot)));
}

PowerUpBase* current_power_up(const Game* game, int slot)
{
    const std::shared_ptr<Farm> farm = game ? game->current_farm() : nullptr;
    return farm ? farm_power_up(*farm, slot) : nullptr;
}

} // namespace tavok::sunvale
