/*
 * Fills a weapon's fields from the items document or from a cache shared by all weapons, and ties
 * the weapon to the shop, the save stream and the game. The name is the key: load() sets it, and
 * create_icon() and clone() work from it. write() and read() handle the same fields in the same
 * order.
 */
#include "sunvale/items/Weapon.h"

#include "lumo/xml/Document.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemNotFound.h"
#include "sunvale/items/ShopIcon.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"
#include "zest/util/StringUtil.h"

#include <map>

namespace tavok::sunvale
{
namespace
{
const Factory<Weapon> weapon_factory("class tavok::sunvale::Weapon");
constexpr int32_t weapon_record_version = 1;

// Loaded weapons by name, for the run: a weapon's data does not change under a running game.
std::map<std::string, Weapon>& weapon_cache()
{
    static std::map<std::string, Weapon> cache;
    return cache;
}
} // namespace

void Weapon::load(const std::string& name)
{
    const auto cached = weapon_cache().find(name);
    if (cached != weapon_cache().end())
    {
        // Copy assignment is deleted, so the fields are taken over one by one. A new field has to
        // be copied here too, or a cached load would leave it at its former value.
        cursor_ = cached->second.cursor_;
        name_ = cached->second.name_;
        attack_ = cached->second.attack_;
        price_ = cached->second.price_;
        return;
    }
    const lumo::xml::Node::Ptr node = items_document()->find_node("weapons/" + name);
    if (!node)
        throw ItemNotFound::product(name);
    name_ = name;
    if (const lumo::xml::Attribute* attack = node->find_attribute("attack"))
        attack_ = attack->value_float();
    if (const lumo::xml::Attribute* cursor = node->find_attribute("cursor"))
        cursor_ = Zest::WStringToString(cursor->value());
    if (const lumo::xml::Attribute* price = node->find_attribute("price"))
        price_ = price->value_int();
    // Reached only after a node was found, so a missing name is never cached.
    weapon_cache().emplace(name, *this);
}

std::shared_ptr<lumo::BasicSpot> Weapon::create_icon() const
{
    return shop_icon("root/shop_items/" + name_);
}

std::shared_ptr<InventoryItem> Weapon::clone() const
{
    auto weapon = std::make_shared<Weapon>();
    weapon->load(name_);
    return weapon;
}

void Weapon::on_add(Game* game)
{
    InventoryManager* inventory = game ? game->inventory_for(this) : nullptr;
    const std::shared_ptr<InventoryItem> held = inventory ? inventory->find_item(this) : nullptr;
    // The game gets the shared pointer the inventory holds, since this method has only a plain
    // this. A held item also implies that game is not null.
    if (auto weapon = std::dynamic_pointer_cast<Weapon>(held))
        game->set_weapon(weapon);
}

void Weapon::write(io::OStream& out) const
{
    io::write_int(out, weapon_record_version);
    InventoryItem::write(out);
    io::write_chars(out, name_);
    io::write_int(out, attack_);
    io::write_int(out, int32_t(price_));
    io::write_chars(out, cursor_);
}

void Weapon::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_string(in, name_);
    io::read_int(in, attack_);
    io::read_int(in, price_);
    // Records of version 0 end at the price; reading on would take bytes that belong to whatever
    // follows, so cursor_ keeps its value.
    if (version > 0)
        io::read_string(in, cursor_);
}

} // namespace tavok::sunvale
