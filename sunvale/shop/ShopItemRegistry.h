#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavok::sunvale
{

class Game;
class ShopItem;

// A shop key that names no kind of shop item.
class UnknownShopItem : public std::runtime_error
{
public:
    explicit UnknownShopItem(const std::string& key);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// One prototype per kind of shop item, under its key in the locations' shop lists; each shop
// visit works on fresh clones, so nothing of one visit survives into the next.
class ShopItemRegistry
{
public:
    // The farm's own kinds: "well", "water_storage", "product_storage", "ridges".
    explicit ShopItemRegistry(Game* game);
    ~ShopItemRegistry();
    ShopItemRegistry(const ShopItemRegistry&) = delete;
    ShopItemRegistry& operator=(const ShopItemRegistry&) = delete;

    // Stores a clone of the item under the key (the power-ups register theirs this way).
    void add(const std::string& key, const ShopItem& item);
    bool has(const std::string& key) const { return prototypes_.count(key) != 0; }
    // A fresh clone whose texts reflect the game now; throws UnknownShopItem for a key without one.
    std::shared_ptr<ShopItem> create(const std::string& key) const;

private:
    std::map<std::string, std::shared_ptr<ShopItem>> prototypes_;
};

} // namespace tavok::sunvale
