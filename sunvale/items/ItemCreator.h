#pragma once

#include <map>
#include <memory>
#include <string>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class GameHolder;
class InventoryItem;

// The game's catalogue: one prototype per item name, from which new items are cloned. It only
// grows: the game data, the saves' inventories and the running game add to it.
class ItemCreator
{
public:
    using Prototypes = std::map<std::string, std::shared_ptr<InventoryItem>>;

    ItemCreator();
    ~ItemCreator();
    ItemCreator(const ItemCreator&) = delete;
    ItemCreator& operator=(const ItemCreator&) = delete;

    // One prototype of every item the game data describes: the vegetations of "root/vegetations"
    // (followed while the list changes), the weapons, the water, the storage and power-up items
    // (which reach their game through the holder), the wells and the farm upgrades. Prototypes
    // of the same names are replaced by fresh ones.
    void load(const std::shared_ptr<GameHolder>& holder);
    // The updater of the "vegetations" list: a prototype for each name; dropped names keep theirs.
    void on_vegetations_changed(const std::string& value);
    void load_weapons();
    void load_wells();
    void load_upgrade_farm_items();

    // Stores a clone under the item's name, replacing an older prototype of any kind.
    void add(const InventoryItem* item);
    bool has(const std::string& name) const { return prototypes_.count(name) != 0; }
    // A clone of the prototype; none when the name is unknown.
    std::shared_ptr<InventoryItem> create_item(const std::string& name) const;
    const Prototypes& prototypes() const { return prototypes_; }

private:
    void add_vegetation(const std::string& name);
    void add_holder_items(const std::shared_ptr<GameHolder>& holder);

    Prototypes prototypes_;
    std::unique_ptr<lumo::LumoPropertyHolder> vegetations_holder_;
};

} // namespace tavok::sunvale
