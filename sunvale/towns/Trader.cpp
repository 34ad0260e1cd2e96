/*
 * Builds a trader's offer from the location file and matches it against the catalogue and the
 * player's inventory. load_trader collects the kinds first, because Trader::load takes goods only
 * from shop elements whose name is among them. The goods are names until buy_goods turns them into
 * new items or sell_goods looks them up in the inventory. A saved trader is restored from its
 * record without touching the location file.
 */
#include "sunvale/towns/Trader.h"

#include "lumo/xml/Document.h"
#include "lumo/xml/NameList.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/io/StreamFunctions.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{

constexpr int32_t trader_version = 0;

// The attribute's ';'-separated names; none when it is missing.
std::vector<std::string> attribute_names(const lumo::xml::Node& node, const std::string& attribute)
{
    const lumo::xml::Attribute* found = node.find_attribute(attribute);
    return found ? lumo::xml::split_name_list(Zest::WStringToString(found->value()))
                 : std::vector<std::string>();
}

void write_goods(io::OStream& out, const Trader::Goods& goods)
{
    // The count is of pairs, not kinds, and the kind is repeated for each item: "seed" with "corn"
    // and "oats" gives 2, then seed, corn, seed, oats.
    io::detail::write_count(out, goods.size());
    for (const auto& [kind, item] : goods)
    {
        io::write_string(out, kind);
        io::write_string(out, item);
    }
}

void read_goods(io::IStream& in, Trader::Goods& goods)
{
    goods.clear();
    uint32_t count = 0;
    if (!io::detail::read_count(in, count, true))
        return;
    for (uint32_t i = 0; i < count && in.ok(); ++i)
    {
        std::string kind;
        std::string item;
        io::read_string(in, kind);
        io::read_string(in, item);
        // A pair cut short by a failing stream is dropped. Pairs of one kind keep their order of
        // insertion, so the order of the offer survives a save.
        if (in.ok())
            goods.emplace(std::move(kind), std::move(item));
    }
}

} // namespace

void Trader::load(const std::string& trader_name, const std::string& town_name)
{
    if (!is_plain_name(town_name))
        return;
    const lumo::xml::Document document(location_file_path(town_name));
    const lumo::xml::Node::Ptr shop = document.find_node("farm/old_shop");
    if (!shop)
        return;
    // The old name and goods are given up only here, once the shop is found; the early returns
    // above leave them alone.
    name_ = trader_name;
    buy_.clear();
    sell_.clear();
    for (const lumo::xml::Node::Ptr& kind : shop->children())
    {
        if (kinds_.count(kind->name()) == 0)
            continue;
        for (std::string& item : attribute_names(*kind, "buy"))
            buy_.emplace(kind->name(), std::move(item));
        for (std::string& item : attribute_names(*kind, "sell"))
            sell_.emplace(kind->name(), std::move(item));
    }
}

void Trader::buy_goods(const ItemCreator& creator, ItemList& out) const
{
    out.clear();
    for (const auto& [kind, item] : buy_)
        out.push_back(creator.create_item(item));
}

void Trader::sell_goods(InventoryManager& inventory, std::map<std::string, ItemList>& out) const
{
    out.clear();
    // A name gets an entry only if the player holds at least one such item. Items of the same name
    // from two kinds share one list, which points to the inventory's own items, not to copies.
    for (const auto& [kind, item] : sell_)
    {
        const InventoryGroup* group = inventory.group(kind);
        if (!group)
            continue;
        const auto found = group->items().find(item);
        if (found == group->items().end() || found->second.empty())
            continue;
        ItemList& list = out[item];
        list.insert(list.end(), found->second.begin(), found->second.end());
    }
}

void Trader::write(io::OStream& out) const
{
    io::write_int(out, trader_version);
    io::write_string(out, name_);
    io::write_string_set(out, kinds_);
    write_goods(out, buy_);
    write_goods(out, sell_);
}

void Trader::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string(in, name_);
    io::read_string_set(in, kinds_);
    read_goods(in, buy_);
    read_goods(in, sell_);
}

void load_trader(Trader& trader, const std::string& town_name, const std::string& trader_name)
{
    if (!is_plain_name(town_name))
        return;
    const lumo::xml::Document document(location_file_path(town_name));
    const lumo::xml::Node::Ptr traders = document.find_node("farm/traders");
    if (!traders || !traders->find_attribute(trader_name))
        return;
    // An attribute value of "seed;tool" adds the kinds seed and tool, and load then reads the shop
    // elements of those names. Kinds already in the set would stay, hence the need for an empty
    // trader.
    for (std::string& kind : attribute_names(*traders, trader_name))
        trader.kinds().insert(std::move(kind));
    trader.load(trader_name, town_name);
}

} // namespace tavok::sunvale
