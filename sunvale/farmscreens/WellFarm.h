#pragma once

#include "tavok/math/Point2.h"

#include <string>

namespace tavok::sunvale
{

// What the well needs of the farm it stands on: room in the barrels, the player's water, the
// flying drops and the game's report that the well was used.
class WellFarm
{
public:
    virtual ~WellFarm() = default;

    // What the barrels hold in all (the farm's water capacity).
    virtual int water_capacity() const = 0;
    // The water items the player holds now.
    virtual int water_held() const = 0;
    // Gives the player one water item, made by the game's item creator.
    virtual void add_water() = 0;
    // A drop flying from the point to the barrels.
    virtual void spawn_water_effect(const math::Point2<int>& from) = 0;
    // The barrels show the water held now.
    virtual void update_water_fill() = 0;
    // The game's event bus reports the units poured from the well at the point.
    virtual void well_used(int units, const math::Point2<int>& where) = 0;
    virtual void play_sound(const std::string& name) = 0;

protected:
    WellFarm() = default;
    WellFarm(const WellFarm&) = default;
    WellFarm& operator=(const WellFarm&) = default;
};

} // namespace tavok::sunvale
