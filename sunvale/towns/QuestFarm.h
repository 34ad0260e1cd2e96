#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale
{

class InventoryManager;
class ProductStorage;
class Ridge;
class Vegetation;
class WaterStorage;

// What the quest words and the farm snapshot need of the current location's farm, named as the
// farm names them. The farm implements it; the quest manager reaches it through its
// environment (QuestEnvironment::current_farm).
class QuestFarm
{
public:
    virtual ~QuestFarm() = default;

    virtual WaterStorage& water_storage() = 0;
    virtual ProductStorage& product_storage() = 0;
    // The farm's own inventory: the goods (products, water, vegetations).
    virtual InventoryManager* inventory() = 0;
    // The water the owned barrels hold.
    virtual int water_capacity() const = 0;

    // The installed ridges, in field order.
    virtual const std::vector<std::shared_ptr<Ridge>>& ridges() const = 0;
    virtual int installed_ridge_count() const = 0;
    // Installed plus buyable.
    virtual int ridge_count() const = 0;
    // Keeps up to installed ridges (planted ones first), the next buyable ones in the shop.
    virtual void arrange_ridges(int installed, int buyable) = 0;
    // True at the first installed ridge that is empty or whose plant is marked removed (that
    // plant is taken off).
    virtual bool has_empty_ridge() = 0;
    // Plants on a random empty installed ridge; false when none is empty.
    virtual bool plant_on_free_ridge(const std::shared_ptr<Vegetation>& vegetation) = 0;
    virtual void add_buy_vegetation(const std::string& name) = 0;
    virtual void remove_buy_vegetation(const std::string& name) = 0;

    virtual bool has_well() const = 0;
    virtual void remove_well() = 0;
    // Places the known well again when none stands.
    virtual void restore_well() = 0;
    virtual bool well_enabled() const = 0;
    // Disabling also removes the well.
    virtual void set_well_enabled(bool enabled) = 0;
    virtual int well_control_count() const = 0;
    virtual void set_well_control_count(int count) = 0;
    virtual bool buy_water_enabled() const = 0;
    virtual void set_buy_water_enabled(bool enabled) = 0;
    // Whether the field reacts to the player's clicks.
    virtual bool farm_enabled() const = 0;
    virtual void set_farm_enabled(bool enabled) = 0;

    // The power-ups: their levels, one level up within their caps, back to level 0.
    virtual int altar_level() const = 0;
    virtual int horn_level() const = 0;
    virtual int neptun_level() const = 0;
    virtual int owl_level() const = 0;
    virtual int clock_level() const = 0;
    virtual void upgrade_altar() = 0;
    virtual void upgrade_horn() = 0;
    virtual void upgrade_neptun() = 0;
    virtual void upgrade_owl() = 0;
    virtual void upgrade_clock() = 0;
    virtual void reset_altar() = 0;
    virtual void reset_horn() = 0;
    virtual void reset_neptun() = 0;
    virtual void reset_owl() = 0;
    virtual void reset_clock() = 0;

    // The bug arriver's wave filter ("" lets every wave come) and its variant of waves ("" for
    // the plain one), which reloads the waves.
    virtual std::string wave_key() const = 0;
    virtual void set_wave_key(const std::string& key) = 0;
    virtual void set_wave_variant(const std::string& name) = 0;

    // Forgets the orders' progress and draws new orders.
    virtual void clear_bouquets() = 0;
    // Empties every place of every bouquet order, each flower first given back to the game
    // (a flower made from a product puts the product back).
    virtual void return_bouquet_flowers() = 0;

protected:
    QuestFarm() = default;
};

} // namespace tavok::sunvale
