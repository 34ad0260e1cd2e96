/*
 * Reads a farm upgrade's price from the items document by its name, keeps both in the save and
 * gives all upgrades the same icon.
 */
#include "sunvale/items/UpgradeFarmItem.h"

#include "lumo/xml/Document.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/ItemNotFound.h"
#include "sunvale/items/ShopIcon.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{
const Factory<UpgradeFarmItem> upgrade_farm_item_factory("class tavok::sunvale::UpgradeFarmItem");
} // namespace

void UpgradeFarmItem::load(const std::string& name)
{
    // Cleared before the lookup, so a failed load leaves an empty item and not the previous
    // upgrade.
    name_.clear();
    price_ = 0;
    const lumo::xml::Node::Ptr node = items_document()->find_node("items/upgrade_farm_items/" + name);
    if (!node)
        throw ItemNotFound::product(name);
    name_ = name;
    if (const lumo::xml::Attribute* price = node->find_attribute("price"))
        price_ = price->value_int();
}

std::shared_ptr<lumo::BasicSpot> UpgradeFarmItem::create_icon() const
{
    return shop_icon("root/shop_items/upgrade_farm");
}

std::shared_ptr<InventoryItem> UpgradeFarmItem::clone() const
{
    auto item = std::make_shared<UpgradeFarmItem>();
    // The price is read afresh from the document, so cloning throws when the name is not listed
    // there.
    item->load(name_);
    return item;
}

void UpgradeFarmItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t(0));
    InventoryItem::write(out);
    io::write_chars(out, name_);
    io::write_int(out, int32_t(price_));
}

void UpgradeFarmItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_string(in, name_);
    // The saved price is taken as it is, without a look at the document.
    io::read_int(in, price_);
}

} // namespace tavok::sunvale
