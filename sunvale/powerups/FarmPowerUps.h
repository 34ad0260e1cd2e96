#pragma once

namespace tavok::sunvale
{

class Farm;
class Game;
class PowerUpBase;

// Stands the owl, the altar, neptun, the horn and the clock on the farm, in its slot order.
void create_power_ups(Farm& farm);
// The power-up in the farm's slot (Farm::PowerUpSlot), or null.
PowerUpBase* farm_power_up(const Farm& farm, int slot);
// The same on the game's current farm; null without a game or a farm.
PowerUpBase* current_power_up(const Game* game, int slot);

} // namespace tavok::sunvale
