/*
 * Answers what plants and pests ask of their field: the grid, storages and controller list are
 * real objects held here, while game and inventory are null and sounds, hints and obstacles do
 * nothing. The class template lays these answers over whichever field interface it is given, so
 * one set of overrides serves both kinds of harness. Derived fields add the ridges; put fills
 * property sets, creating a set on its first use.
 */
#pragma once

// What the field harnesses share: a farm with a field-sized grid, no game and no sounds for the
// plants (and, built on it, for the pests), and a property put that keeps an existing value.
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/field/Whether.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <memory>
#include <string>
#include <vector>

namespace fuzzfield
{

using namespace tavok::sunvale;

// Adds the property unless the set has it; replace: sets it anew either way.
inline void put(tavok::lumo::LumoPropertyManager& manager, const std::string& set, const std::string& key,
                const std::string& value, bool replace = false)
{
    tavok::properties::Properties* found = manager.find_properties(set);
    if (!found)
        found = manager.create_properties(set);
    // With replace false, putting "5" where "3" is stored leaves "3"; with replace true the same
    // property object takes "5".
    if (tavok::properties::Property* property = found->find_own(key))
    {
        if (replace)
            property->set_value(value);
    }
    else
        found->add_property(std::make_shared<tavok::properties::Property>(key, value));
}

// Field must declare each function overridden below as virtual, or the override specifiers stop
// the build. FuzzPestField passes PestField.
template <class Field = PlantField> class FuzzPlantField : public Field
{
public:
    // The storages receive this while the object is still being built: map_, location_ and
    // whether_ exist by then, but the grid gets its size only in the body, after both storages.
    FuzzPlantField() : products_(this), water_(this) { map_.init(800, 600, 25, 15); }

    WayMap& way_map() override { return map_; }
    InventoryManager* inventory() override { return nullptr; }
    const std::string& location_name() const override { return location_; }
    bool has_mark(const std::string&) const override { return false; }
    void show_dynamic_obstacle(const std::string&) override {}
    bool hide_dynamic_obstacle(const std::string&) override { return false; }
    Game* game() override { return nullptr; }
    const Whether& whether() const override { return whether_; }
    int whether_kind() const override { return 0; }
    int product_capacity() const override { return 10; }
    ProductStorage& product_storage() override { return products_; }
    WaterStorage& water_storage() override { return water_; }
    ControllerList& controllers() override { return controllers_; }
    void add_flying_product(const std::shared_ptr<FlyingProduct>& product) override
    {
        // Products are only ever added, so each stays alive at least until the field is destroyed.
        flying_.push_back(product);
    }
    const std::vector<std::shared_ptr<Ridge>>& ridges() const override { return ridges_; }
    void keep_item(const std::shared_ptr<InventoryItem>&) override {}
    void play_sound(const std::string&) override {}
    bool hints_enabled() const override { return false; }
    bool queue_hint(const std::string&, const std::string&, const tavok::math::Point2<int>&) override
    {
        return false;
    }
    bool tutorial_shown(const std::string&) const override { return true; }
    void mark_tutorial_shown(const std::string&) override {}

protected:
    // Derived fields add to this vector directly; ridges() returns it by reference, so additions
    // show at once to whoever holds that reference.
    std::vector<std::shared_ptr<Ridge>> ridges_;

private:
    WayMap map_;
    std::string location_ = "fuzz_location";
    Whether whether_;
    ProductStorage products_;
    WaterStorage water_;
    ControllerList controllers_;
    std::vector<std::shared_ptr<FlyingProduct>> flying_;
};

} // namespace fuzzfield
