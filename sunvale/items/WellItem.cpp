/*
 * Reads a well's fields from the items document and puts the well on the farm when it is added.
 * load() fills the object, on_add() uses the result, and clone() builds a second well by loading
 * the same name again. write() and read() carry the fields themselves, so a well read from a
 * stream needs no load().
 */
#include "sunvale/items/WellItem.h"

#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/ItemNotFound.h"
#include "sunvale/items/ShopIcon.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{
const Factory<WellItem> well_item_factory("class tavok::sunvale::WellItem");

void read_attribute(const lumo::xml::Node& node, const char* name, int& field)
{
    // A missing attribute leaves the field alone, so load() sets the defaults first: a node with
    // only a delay of 25 ends with delay 25 and fill time 10.
    if (const lumo::xml::Attribute* attribute = node.find_attribute(name))
        field = attribute->value_int();
}
} // namespace

void WellItem::load(const std::string& name)
{
    const lumo::xml::Node::Ptr node = items_document()->find_node("items/wells/" + name);
    if (!node)
        throw ItemNotFound("Can't find WellItem: ", name);
    name_ = name;
    // The reset waits until the node is known to exist, so a missing name leaves the object as it
    // was, and a second load keeps nothing of the first well.
    pail_.clear();
    pail_height_ = 0;
    price_ = 0;
    delay_ = 10;
    fill_time_ = 10;
    water_capacity_ = 0;
    read_attribute(*node, "price", price_);
    read_attribute(*node, "delay", delay_);
    read_attribute(*node, "fill_time", fill_time_);
    read_attribute(*node, "water_capacity", water_capacity_);
    read_attribute(*node, "pail_height", pail_height_);
    if (const lumo::xml::Attribute* pail = node->find_attribute("pail"))
        pail_ = Zest::WStringToString(pail->value());
}

void WellItem::on_add(Game* game)
{
    const std::shared_ptr<Farm> farm = game ? game->current_farm() : nullptr;
    if (!farm)
        return;
    farm->show_dynamic_obstacle(name_);
    // A well without a pail is only an obstacle: no control is created for it.
    if (pail_.empty())
        return;
    farm->show_dynamic_obstacle(pail_);
    farm->create_well_control(pail_, delay_, fill_time_, water_capacity_, pail_height_);
}

std::shared_ptr<lumo::BasicSpot> WellItem::create_icon() const
{
    return shop_icon("root/shop_items/" + name_);
}

std::shared_ptr<InventoryItem> WellItem::clone() const
{
    auto well = std::make_shared<WellItem>();
    well->load(name_);
    return well;
}

void WellItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t(0));
    InventoryItem::write(out);
    io::write_chars(out, name_);
    io::write_chars(out, pail_);
    // The order of this list is the record's layout and has to match the one in read(), or a price
    // could come back as a delay.
    for (const int value : {pail_height_, price_, delay_, fill_time_, water_capacity_})
        io::write_int(out, int32_t(value));
}

void WellItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_string(in, name_);
    io::read_string(in, pail_);
    for (int* value : {&pail_height_, &price_, &delay_, &fill_time_, &water_capacity_})
        io::read_int(in, *value);
}

} // namespace tavok::sunvale
