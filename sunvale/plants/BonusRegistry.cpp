/*
 * Holds one prototype of each bonus by name and runs lists of names against a farm. apply_bonuses
 * asks find for a clone of each prototype and applies it, so state kept in a bonus object would
 * not carry over to the next use. The bonuses themselves do nothing without a farm.
 */
#include "sunvale/plants/BonusRegistry.h"

#include "sunvale/field/WaterStorage.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Water.h"
#include "sunvale/plants/Bonus.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"

namespace tavok::sunvale
{

void AddWaterBonus::apply(Game* /*game*/, PlantField* farm)
{
    if (!farm)
        return;
    InventoryManager* inventory = farm->inventory();
    const InventoryGroup* water = inventory ? inventory->group("water") : nullptr;
    // A missing inventory or water group counts as nothing held. With a capacity of 10, 9 held
    // lets one more in and 10 ends here.
    const int held = water ? water->total_count() : 0;
    if (held >= farm->water_storage().capacity())
        return;
    farm->keep_item(std::make_shared<Water>());
    farm->water_storage().update_fill();
}

void PourAllBonus::apply(Game* /*game*/, PlantField* farm)
{
    if (farm)
        pour_all(farm->ridges());
}

void NewProductAllBonus::apply(Game* /*game*/, PlantField* farm)
{
    if (farm)
        new_product_all(farm->ridges());
}

BonusRegistry::BonusRegistry()
{
    register_bonus(PourAllBonus());
    register_bonus(NewProductAllBonus());
    register_bonus(AddWaterBonus());
}

BonusRegistry::~BonusRegistry() = default;

void BonusRegistry::register_bonus(const Bonus& bonus)
{
    std::shared_ptr<Bonus> prototype;
    // The caller's object may be a temporary, as in the constructor, so the map needs its own
    // copy.
    bonus.clone(prototype);
    bonuses_[bonus.name()] = std::move(prototype);
}

void BonusRegistry::find(std::shared_ptr<Bonus>& out, const std::string& name) const
{
    // Cleared first, so an unknown name cannot leave an earlier bonus in out.
    out.reset();
    const auto found = bonuses_.find(name);
    if (found != bonuses_.end())
        found->second->clone(out);
}

void apply_bonuses(const BonusRegistry& registry, const std::vector<std::string>& names, Game* game,
                   PlantField* farm)
{
    for (const std::string& name : names)
    {
        std::shared_ptr<Bonus> bonus;
        registry.find(bonus, name);
        if (bonus)
            bonus->apply(game, farm);
    }
}

} // namespace tavok::sunvale
