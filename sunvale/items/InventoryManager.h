#pragma once

#include "sunvale/items/InventoryGroup.h"

#include <functional>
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

// One inventory (the game's own, or a farm's): groups by kind word, each keyed by item name.
// Registered listeners hear of every change.
class InventoryManager
{
public:
    using Listener = std::function<void(const InventoryManager&)>;
    using Groups = std::map<std::string, InventoryGroup>;

    explicit InventoryManager(Game* game) : game_(game) {}
    InventoryManager(const InventoryManager&) = delete;
    InventoryManager& operator=(const InventoryManager&) = delete;

    // Files the item under its kind and name, then notifies, also when it replaced another.
    void add_item(const std::shared_ptr<InventoryItem>& item);
    // Marks up to count items of the sample's kind and name removed; notifies when any were.
    int remove_items(const InventoryItem* sample, int count);
    void set_group(const std::string& kind, const InventoryGroup& group);
    void clear_group(const std::string& kind);
    // The group of the kind, bound to this manager's game; null when absent.
    InventoryGroup* group(const std::string& kind);
    // Items of the sample's kind and name, removed ones not yet purged included.
    int count(const InventoryItem* sample) const;
    // Erases the removed items; notifies once when any were erased.
    void purge_removed();
    void notify_listeners() const;
    bool has_same_unique(const InventoryItem* item) const;
    std::shared_ptr<InventoryItem> find_item(const InventoryItem* raw) const;
    void on_new_day();
    const Groups& groups() const { return groups_; }
    Game* game() const { return game_; }

    // Ids from 0, never reused; removing an unknown id is ignored.
    int add_listener(Listener listener);
    void remove_listener(int id);

private:
    friend void read_inventory_manager(io::IStream& in, InventoryManager& manager);

    Game* game_;
    Groups groups_;
    std::map<int, Listener> listeners_;
    int next_listener_id_ = 0;
};

// The inventory record: version 0, then each kind with its group's record. An item held twice in
// one stream is stored once. Reading makes the front item of each name the catalogue's prototype.
void write_inventory_manager(io::OStream& out, const InventoryManager& manager);
void read_inventory_manager(io::IStream& in, InventoryManager& manager);
void write_inventory_group(io::OStream& out, const InventoryGroup& group);
void read_inventory_group(io::IStream& in, InventoryGroup& group);

} // namespace tavok::sunvale
