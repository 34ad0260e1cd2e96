/*
 * Keeps one water price for all units in a static field, which loading a location's price
 * overwrites, and compares the stored units with the farm's capacity.
 */
#include "sunvale/items/Water.h"

#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/ShopIcon.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{
const Factory<Water> water_factory("class tavok::sunvale::Water");
} // namespace

Water::Water(const std::string& key)
{
    load_price(key);
}

void Water::load_price(const std::string& key)
{
    const lumo::xml::Node::Ptr water = items_document()->find_node("items/water");
    if (!water)
    {
        price_ = 0;
        return;
    }
    // With key "north", north_price 5 gives 5, while north_price 0 or absent falls back to price.
    const lumo::xml::Attribute* own = water->find_attribute(key + "_price");
    int price = own ? own->value_int() : 0;
    if (price == 0)
        if (const lumo::xml::Attribute* general = water->find_attribute("price"))
            price = general->value_int();
    price_ = price;
}

std::shared_ptr<lumo::BasicSpot> Water::create_icon() const
{
    return shop_icon("root/shop_items/water");
}

bool Water::is_limit_reached(Game* game) const
{
    // The game must not be null here; only the farm may be missing.
    const std::shared_ptr<Farm> farm = game->current_farm();
    if (!farm)
        return false;
    return game->inventory_for(this)->count(this) >= farm->water_capacity();
}

std::shared_ptr<InventoryItem> Water::clone() const
{
    // The default constructor leaves the shared price untouched.
    return std::make_shared<Water>();
}

} // namespace tavok::sunvale
