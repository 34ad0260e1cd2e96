#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Game;
class InventoryItem;

// The owned items of one kind: per name, in the order they came. A copy holds the same items.
class InventoryGroup
{
public:
    using ItemPtr = std::shared_ptr<InventoryItem>;
    using ItemList = std::list<ItemPtr>;
    using Items = std::map<std::string, ItemList>;

    // Appends the item under its name (an item with a unique key replaces the first one of its
    // list with the same key), clears its removed flag and, with a game, runs its on_add.
    void add(const ItemPtr& item);
    // Takes up to count items of the sample's name from the front, marked removed.
    int remove(const InventoryItem* sample, int count);
    // Erases the removed items and the names left empty; true when an item was erased.
    bool purge_removed();
    // Moves every item whose name changed into the list of its current name.
    void regroup_by_name();
    // Items over all names, removed ones not yet purged included.
    int total_count() const;
    const Items& items() const { return items_; }
    bool has_same_unique(const InventoryItem* item) const;
    // The shared pointer holding exactly this object, or none.
    ItemPtr find_item(const InventoryItem* raw) const;
    void bind_game(Game* game) { game_ = game; }
    Game* game() const { return game_; }
    // Runs each item's on_new_day on a copy of the lists, so items added or removed meanwhile
    // do not disturb the walk.
    void on_new_day();
    // The front item of every name becomes the catalogue's prototype of that name.
    void add_to_catalogue(Game* game) const;

    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    Game* game_ = nullptr;
    Items items_;
};

} // namespace tavok::sunvale
