#pragma once

#include "sunvale/field/FarmField.h"
#include "tavok/math/Point2.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale
{

class ControllerList;
class FlyingProduct;
class Game;
class InventoryItem;
class ProductStorage;
class Ridge;
class WaterStorage;
class Whether;

// What the plants need of the farm they grow on, beyond the field's own needs: the game, the
// day's weather, the storages, the controllers that carry thrown products, the installed
// ridges, the farm's sounds and the tutorial hints of its screen.
class PlantField : public FarmField
{
public:
    // The game that owns the farm; null while none does.
    virtual Game* game() = 0;
    // The weather coefficients and today's kind (0 normal, 1 sun, 2 rain).
    virtual const Whether& whether() const = 0;
    virtual int whether_kind() const = 0;
    // Total capacity of the product storage units.
    virtual int product_capacity() const = 0;
    virtual ProductStorage& product_storage() = 0;
    virtual WaterStorage& water_storage() = 0;
    virtual ControllerList& controllers() = 0;
    // Takes a product thrown from its plant onto the field.
    virtual void add_flying_product(const std::shared_ptr<FlyingProduct>& product) = 0;
    // The installed ridges, in field order.
    virtual const std::vector<std::shared_ptr<Ridge>>& ridges() const = 0;
    // Files an item the plants hand over (a gathered product, a bonus's water) as the game
    // files items (Game::add_item): goods go to the farm's inventory.
    virtual void keep_item(const std::shared_ptr<InventoryItem>& item) = 0;
    // Plays a sound by name ("data/sounds/vegetation_pour").
    virtual void play_sound(const std::string& name) = 0;

    // Tutorial hints: whether hint screens are on; queues a hint of a screen with its balloon at
    // the point, true when it was not queued yet; the player's shown-tutorial flags.
    virtual bool hints_enabled() const = 0;
    virtual bool queue_hint(const std::string& screen, const std::string& hint,
                            const math::Point2<int>& at) = 0;
    virtual bool tutorial_shown(const std::string& flag) const = 0;
    virtual void mark_tutorial_shown(const std::string& flag) = 0;

protected:
    PlantField() = default;
};

} // namespace tavok::sunvale
