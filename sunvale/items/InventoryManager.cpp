/*
 * Routes each request to the group of the item's kind and tells the listeners when add_item(),
 * remove_items() or purge_removed() changed something. Groups do not hold on to the game reliably
 * by themselves, as a fresh or assigned group brings its own pointer, so group() binds the
 * manager's game on each access. Work that runs item callbacks needing the game must fetch its
 * group that way. Reading rebuilds the groups first and then feeds the game's catalogue from them.
 */
#include "sunvale/items/InventoryManager.h"

#include "sunvale/items/InventoryItem.h"
#include "tavok/io/ValueOperators.h"

#include <vector>

namespace tavok::sunvale
{

void InventoryManager::add_item(const std::shared_ptr<InventoryItem>& item)
{
    if (!item)
        return;
    const std::string kind = item->kind();
    // Leaves an existing group untouched and makes a missing one, so group() below cannot return
    // null. Going through group() also binds the game, which add() needs to run on_add.
    groups_.try_emplace(kind);
    group(kind)->add(item);
    notify_listeners();
}

int InventoryManager::remove_items(const InventoryItem* sample, int count)
{
    const auto found = groups_.find(sample->kind());
    if (found == groups_.end())
        return 0;
    const int removed = found->second.remove(sample, count);
    if (removed > 0)
        notify_listeners();
    return removed;
}

void InventoryManager::set_group(const std::string& kind, const InventoryGroup& group)
{
    // The copy shares its items with the given group and takes over its game pointer until group()
    // binds it again.
    groups_[kind] = group;
}

void InventoryManager::clear_group(const std::string& kind)
{
    // The kind stays in the map with an empty group, so group() still finds it.
    groups_[kind] = InventoryGroup();
}

InventoryGroup* InventoryManager::group(const std::string& kind)
{
    const auto found = groups_.find(kind);
    if (found == groups_.end())
        return nullptr;
    found->second.bind_game(game_);
    return &found->second;
}

int InventoryManager::count(const InventoryItem* sample) const
{
    const auto found = groups_.find(sample->kind());
    if (found == groups_.end())
        return 0;
    const auto list = found->second.items().find(sample->name());
    return list == found->second.items().end() ? 0 : static_cast<int>(list->second.size());
}

void InventoryManager::purge_removed()
{
    bool erased = false;
    for (auto& [kind, group] : groups_)
        erased |= group.purge_removed();
    if (erased)
        notify_listeners();
}

void InventoryManager::notify_listeners() const
{
    // A listener may register or leave while it is told.
    const std::map<int, Listener> listeners = listeners_;
    // Told in ascending order of id. A listener that leaves during the round is still called in
    // it, and one that joins waits for the next.
    for (const auto& [id, listener] : listeners)
        listener(*this);
}

bool InventoryManager::has_same_unique(const InventoryItem* item) const
{
    if (!item->unique_key())
        return false;
    const auto found = groups_.find(item->kind());
    return found != groups_.end() && found->second.has_same_unique(item);
}

std::shared_ptr<InventoryItem> InventoryManager::find_item(const InventoryItem* raw) const
{
    const auto found = groups_.find(raw->kind());
    return found == groups_.end() ? nullptr : found->second.find_item(raw);
}

void InventoryManager::on_new_day()
{
    // Every group is bound to the game before the first item runs. Items may add new kinds
    // meanwhile: map entries keep their address on insertion, so the pointers hold, and a kind
    // added now is not part of this round.
    std::vector<InventoryGroup*> all;
    for (const auto& [kind, ignored] : groups_)
        all.push_back(group(kind));
    for (InventoryGroup* each : all)
        each->on_new_day();
}

int InventoryManager::add_listener(Listener listener)
{
    // The counter only goes up: after ids 0 and 1, removing 1 still makes the next id 2.
    const int id = next_listener_id_++;
    listeners_[id] = std::move(listener);
    return id;
}

void InventoryManager::remove_listener(int id)
{
    listeners_.erase(id);
}

void write_inventory_group(io::OStream& out, const InventoryGroup& group)
{
    group.write(out);
}

void read_inventory_group(io::IStream& in, InventoryGroup& group)
{
    group.read(in);
}

void write_inventory_manager(io::OStream& out, const InventoryManager& manager)
{
    out << int32_t{0} << static_cast<int32_t>(manager.groups().size());
    for (const auto& [kind, group] : manager.groups())
    {
        out << kind;
        write_inventory_group(out, group);
    }
}

void read_inventory_manager(io::IStream& in, InventoryManager& manager)
{
    int32_t version = 0;
    in >> version;
    // Only the groups are replaced; the listeners stay registered and are not told by this
    // function.
    manager.groups_.clear();
    uint32_t kinds = 0;
    io::detail::read_count(in, kinds, false);
    for (uint32_t i = 0; i < kinds && in.good(); ++i)
    {
        std::string kind;
        in >> kind;
        InventoryGroup group;
        if (in.good())
            read_inventory_group(in, group);
        manager.groups_[kind] = std::move(group);
    }
    // Runs once all groups are read. The game is passed in because the new groups are not bound
    // yet; with a null game nothing is added.
    for (const auto& [kind, group] : manager.groups_)
        group.add_to_catalogue(manager.game_);
}

} // namespace tavok::sunvale
