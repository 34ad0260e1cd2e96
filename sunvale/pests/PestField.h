#pragma once

#include "sunvale/plants/PlantField.h"
#include "tavok/math/Point2.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale
{

class Bug;
class BugAnimationLibrary;

// What the pests need of the farm they invade, beyond what the plants need (the grid, the
// installed ridges with their plants, the game with its bus, difficulty and hints, the weather,
// the sounds): the speed factor of the clock power-up, the game's cache of pest pictures, looping
// sounds, the farm's list of pests and the drops of a killed pest.
class PestField : public PlantField
{
public:
    // Slows (below 1) or speeds up every pest's walk and animations; 1.0 normally.
    virtual float bug_speed_factor() const = 0;
    // The game's cache of the pests' direction pictures, kept for the run.
    virtual BugAnimationLibrary& bug_animations() = 0;
    // Starts a looping sound ("data/sounds/bug_attack"); its handle, 0 when nothing plays.
    virtual int play_looped_sound(const std::string& name) = 0;
    virtual void stop_sound(int handle) = 0;

    // Builds a pest of the kind at the point, sets it up and adds it to the farm's pests; none
    // (after telling the player) when that fails.
    virtual std::shared_ptr<Bug> create_bug(const std::string& name, const math::Point2<int>& position) = 0;
    // Takes the pest off the farm; one that is not there, nothing.
    virtual void remove_bug(Bug* bug) = 0;
    // The quest items a killed pest drops at the point (those the game still wants).
    virtual void drop_bug_items(const std::vector<std::string>& names, const math::Point2<int>& point) = 0;
    // One prize of the farm's prize table at the point; all: any real prize, never none.
    virtual void drop_bug_prizes(float prize_k, const math::Point2<int>& point, bool all) = 0;

protected:
    PestField() = default;
};

} // namespace tavok::sunvale
