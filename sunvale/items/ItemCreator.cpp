/*
 * Holds one prototype item per name and hands out clones of it. load() fills the table from the
 * vegetation name list, the item document and a fixed set of items built on the game holder. All
 * sources go through add(), which stores its own clone, so callers may pass short-lived objects.
 * Names are shared by all kinds: a later item of the same name replaces the earlier prototype,
 * which makes the order of loading matter.
 */
#include "sunvale/items/ItemCreator.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/xml/Document.h"
#include "sunvale/game/NameList.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/StorageItem.h"
#include "sunvale/items/UpgradeFarmItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/items/WellItem.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/PowerUpItem.h"
#include "tavok/properties/PropertyValueUpdater.h"

namespace tavok::sunvale
{
namespace
{

// Loads one item of each child element of the document node, named by the child's tag.
template <typename Item> void load_children(ItemCreator& catalogue, const std::string& path)
{
    // A missing node simply adds nothing to the catalogue.
    const lumo::xml::Node::Ptr node = items_document()->find_node(path);
    if (!node)
        return;
    for (const lumo::xml::Node::Ptr& child : node->children())
    {
        Item item;
        item.load(child->name());
        catalogue.add(&item);
    }
}

} // namespace

ItemCreator::ItemCreator() = default;
ItemCreator::~ItemCreator() = default;

void ItemCreator::load(const std::shared_ptr<GameHolder>& holder)
{
    // The holder is kept as a member because its updater reports the vegetation list. The updater
    // captures this, so the catalogue must stay at its address while the holder lives.
    vegetations_holder_ = std::make_unique<lumo::LumoPropertyHolder>("root/vegetations", true);
    vegetations_holder_->get_value("vegetations", "romashka",
                                   properties::make_property_updater<const std::string&>(
                                       [this](const std::string& value) { on_vegetations_changed(value); }));
    load_weapons();
    const Water water;
    add(&water);
    add_holder_items(holder);
    load_wells();
    load_upgrade_farm_items();
}

void ItemCreator::on_vegetations_changed(const std::string& value)
{
    // Names are added or refreshed; a prototype whose name has left the list stays.
    for (const std::string& name : split_name_list(value))
        add_vegetation(name);
}

void ItemCreator::add_vegetation(const std::string& name)
{
    Vegetation vegetation;
    vegetation.change_to(name);
    add(&vegetation);
}

void ItemCreator::add_holder_items(const std::shared_ptr<GameHolder>& holder)
{
    const WaterStorageItem water_storage(holder);
    const ProductStorageItem product_storage(holder);
    const OwlItem owl(holder);
    const AltarItem altar(holder);
    const NeptunItem neptun(holder);
    const HornItem horn(holder);
    const ClockItem clock(holder);
    // The items live only until this function returns, which is enough since add() clones each
    // one.
    for (const InventoryItem* item : std::initializer_list<const InventoryItem*>{
             &water_storage, &product_storage, &owl, &altar, &neptun, &horn, &clock})
        add(item);
}

void ItemCreator::load_weapons()
{
    load_children<Weapon>(*this, "weapons");
}

void ItemCreator::load_wells()
{
    load_children<WellItem>(*this, "items/wells");
}

void ItemCreator::load_upgrade_farm_items()
{
    load_children<UpgradeFarmItem>(*this, "items/upgrade_farm_items");
}

void ItemCreator::add(const InventoryItem* item)
{
    if (!item)
        return;
    // When clone() gives nothing, a prototype already held under the name is kept.
    if (std::shared_ptr<InventoryItem> copy = item->clone())
        prototypes_[item->name()] = std::move(copy);
}

std::shared_ptr<InventoryItem> ItemCreator::create_item(const std::string& name) const
{
    const auto found = prototypes_.find(name);
    // The prototype itself is not handed out, so changes to a created item cannot reach later
    // ones. An unknown name gives null.
    return found == prototypes_.end() ? nullptr : found->second->clone();
}

} // namespace tavok::sunvale
