#pragma once

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class InventoryItem;
class InventoryManager;
class ItemCreator;

// A merchant of a town: the kinds of goods it deals in (elements of the location's
// "farm/old_shop") and, per kind, the goods it sells to the player and those it takes.
class Trader
{
public:
    using Goods = std::multimap<std::string, std::string>; // kind -> item name
    using ItemList = std::list<std::shared_ptr<InventoryItem>>;

    // The goods of the trader's kinds from the town's location file; the file or its
    // "farm/old_shop" missing changes nothing.
    void load(const std::string& trader_name, const std::string& town_name);

    // A fresh item per offered name, in order; an empty pointer for a name the catalogue lacks.
    void buy_goods(const ItemCreator& creator, ItemList& out) const;
    // The player's items the trader takes, by item name.
    void sell_goods(InventoryManager& inventory, std::map<std::string, ItemList>& out) const;
    bool has_buy_goods() const { return !buy_.empty(); }
    bool has_sell_goods() const { return !sell_.empty(); }

    const std::string& name() const { return name_; }
    std::set<std::string>& kinds() { return kinds_; }
    const std::set<std::string>& kinds() const { return kinds_; }
    const Goods& buy() const { return buy_; }
    const Goods& sell() const { return sell_; }

    // The trader record (version 0).
    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    std::string name_;
    std::set<std::string> kinds_;
    Goods buy_;
    Goods sell_;
};

// Fills an empty trader from the town's location file: its kinds from the attribute of its name
// on "farm/traders", then its goods (Trader::load). Anything missing leaves it empty.
void load_trader(Trader& trader, const std::string& town_name, const std::string& trader_name);

} // namespace tavok::sunvale
