/*
 * Keeps shared items in one list per name and looks them up by the name they report at that
 * moment. An item whose name changes therefore sits in the wrong list until regroup_by_name()
 * moves it. remove() flags items and takes them out at once, while items flagged elsewhere stay
 * listed until purge_removed(). Names may be left with empty lists in between, so code that takes
 * a front item has to check for one.
 */
#include "sunvale/items/InventoryGroup.h"

#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/ItemCreator.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavok::sunvale
{
namespace
{

bool same_key(const char* a, const char* b)
{
    // Two null keys do not match, so items without a key are never taken for duplicates of each
    // other.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

void InventoryGroup::add(const ItemPtr& item)
{
    if (!item)
        return;
    item->reset_removed();
    ItemList& list = items_[item->name()];
    const char* key = item->unique_key();
    const auto same =
        key ? std::find_if(list.begin(), list.end(),
                           [key](const ItemPtr& held) { return same_key(held->unique_key(), key); })
            : list.end();
    // The newcomer takes the old item's place in the list; the replaced item is not flagged as
    // removed.
    if (same != list.end())
        *same = item;
    else
        list.push_back(item);
    // Called last, so the item is already in its list when on_add looks at the group.
    if (game_)
        item->on_add(game_);
}

int InventoryGroup::remove(const InventoryItem* sample, int count)
{
    ItemList& list = items_[sample->name()];
    int taken = 0;
    // With 3 items held and a count of 5, all 3 go and 3 is returned; a count of 0 or less takes
    // nothing.
    while (taken < count && !list.empty())
    {
        // Flagged before the pop, which may release the last reference; other holders learn from
        // the flag that the item is spent.
        list.front()->mark_removed();
        list.pop_front();
        ++taken;
    }
    return taken;
}

bool InventoryGroup::purge_removed()
{
    bool erased = false;
    for (auto entry = items_.begin(); entry != items_.end();)
    {
        erased |= std::erase_if(entry->second, [](const ItemPtr& item) { return item->is_removed(); }) > 0;
        // Dropping a name that was already empty does not count as an erased item, so the result
        // can still be false.
        entry = entry->second.empty() ? items_.erase(entry) : std::next(entry);
    }
    return erased;
}

void InventoryGroup::regroup_by_name()
{
    // Each pass moves one stray and starts over, since the move may add a name to the map being
    // walked. Two items in list "a" now called "b" take two passes, and a third finds nothing and
    // ends the loop.
    for (bool moved = true; moved;)
    {
        moved = false;
        for (auto& [name, list] : items_)
        {
            const auto stray = std::find_if(list.begin(), list.end(),
                                            [&](const ItemPtr& item) { return item->name() != name; });
            if (stray == list.end())
                continue;
            // This copy keeps the item alive while it is in neither list.
            const ItemPtr item = *stray;
            list.erase(stray);
            items_[item->name()].push_back(item);
            moved = true;
            break;
        }
    }
}

int InventoryGroup::total_count() const
{
    size_t total = 0;
    for (const auto& [name, list] : items_)
        total += list.size();
    return static_cast<int>(total);
}

bool InventoryGroup::has_same_unique(const InventoryItem* item) const
{
    const auto found = items_.find(item->name());
    if (found == items_.end())
        return false;
    const char* key = item->unique_key();
    return std::any_of(found->second.begin(), found->second.end(),
                       [key](const ItemPtr& held) { return same_key(held->unique_key(), key); });
}

InventoryGroup::ItemPtr InventoryGroup::find_item(const InventoryItem* raw) const
{
    // Searched under the current name only: a renamed item is not found before regroup_by_name().
    const auto found = items_.find(raw->name());
    if (found == items_.end())
        return {};
    for (const ItemPtr& item : found->second)
        if (item.get() == raw)
            return item;
    return {};
}

void InventoryGroup::on_new_day()
{
    // The copied pointers also keep items alive; one removed by an earlier item's call still gets
    // its own call this round.
    std::vector<ItemPtr> all;
    for (const auto& [name, list] : items_)
        all.insert(all.end(), list.begin(), list.end());
    for (const ItemPtr& item : all)
        item->on_new_day(game_);
}

void InventoryGroup::add_to_catalogue(Game* game) const
{
    if (!game)
        return;
    for (const auto& [name, list] : items_)
        if (!list.empty())
            game->item_creator().add(list.front().get());
}

void InventoryGroup::write(io::OStream& out) const
{
    out << int32_t{0} << static_cast<int32_t>(items_.size());
    for (const auto& [name, list] : items_)
    {
        out << name << static_cast<int32_t>(list.size());
        for (const ItemPtr& item : list)
            out << item;
    }
}

void InventoryGroup::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version;
    items_.clear();
    uint32_t names = 0;
    io::detail::read_count(in, names, false);
    for (uint32_t i = 0; i < names && in.good(); ++i)
    {
        std::string name;
        in >> name;
        ItemList list;
        uint32_t count = 0;
        io::detail::read_count(in, count, true);
        for (uint32_t j = 0; j < count && in.good(); ++j)
        {
            ItemPtr item;
            in >> item;
            // A null record names no item: nothing to keep.
            if (item)
                list.push_back(std::move(item));
        }
        items_[name] = std::move(list);
    }
}

} // namespace tavok::sunvale
