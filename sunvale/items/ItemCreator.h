#pragma once

#include <map>
#include <memory>
#include <string>

namespace tavok::sunvale
{

class InventoryItem;

// The game's catalogue: one prototype per item name, from which new items are cloned. It only
// grows: the game data, the saves' inventories and the running game add to it.
class ItemCreator
{
public:
    using Prototypes = std::map<std::string, std::shared_ptr<InventoryItem>>;

    ItemCreator() = default;
    ItemCreator(const ItemCreator&) = delete;
    ItemCreator& operator=(const ItemCreator&) = delete;

    // Stores a clone under the item's name, replacing an older prototype of any kind.
    void add(const InventoryItem* item);
    bool has(const std::string& name) const { return prototypes_.count(name) != 0; }
    // A clone of the prototype; none when the name is unknown.
    std::shared_ptr<InventoryItem> create_item(const std::string& name) const;
    const Prototypes& prototypes() const { return prototypes_; }

private:
    Prototypes prototypes_;
};

} // namespace tavok::sunvale
