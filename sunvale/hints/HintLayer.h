#pragma once

#include "lumo/controls/Control.h"

#include <memory>

namespace tavok::sunvale
{

class GameEventsListener;
class Helper;
class HintWorld;
class Vegetation;

// A transparent control over the whole farm field that shows what the player's actions earn and
// what goes wrong: floating texts that rise and vanish (experience, money, water, bonus words,
// warnings) and rows of hearts over pests, plants and the helper (life under attack, hunger).
// Everything starts from a game event; the layer also pays the gathering and watering experience,
// a coin for a pest killed on a field without plants and refills the first barrel once.
class HintLayer : public lumo::Control
{
public:
    class Impl;

    // A child of the parent at (0, 0) with its size; the world outlives the layer.
    HintLayer(lumo::Control* parent, HintWorld& world);
    ~HintLayer() override;

    // The listener that the field view adds to the game's events and removes before the layer goes.
    GameEventsListener* listener();
    Impl& impl() { return *impl_; }

    void show_vegetation_hunger(Vegetation* vegetation);
    void show_helper_hunger(Helper* helper);

    void on_draw(Zest::Graphics* graphics) override;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::sunvale
