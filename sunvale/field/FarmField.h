#pragma once

#include <string>

namespace tavok::sunvale
{

class InventoryManager;
class WayMap;

// What the field's own objects (the marks obstacle, the storages) need of the farm they stand
// on: its grid, its location, its inventory, its named obstacles and the game's story marks.
class FarmField
{
public:
    virtual ~FarmField() = default;

    virtual WayMap& way_map() = 0;
    // The farm's own inventory: the shop goods (products, water) the storages show.
    virtual InventoryManager* inventory() = 0;
    virtual const std::string& location_name() const = 0;
    // Whether the game has the story or tutorial mark of that name set.
    virtual bool has_mark(const std::string& name) const = 0;
    // Puts the stored obstacle of that name on the field (marking its cells); none, nothing.
    virtual void show_dynamic_obstacle(const std::string& name) = 0;
    // Takes the shown obstacle of that name off the field; whether it was shown.
    virtual bool hide_dynamic_obstacle(const std::string& name) = 0;

protected:
    FarmField() = default;
};

} // namespace tavok::sunvale
