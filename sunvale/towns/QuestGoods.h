#pragma once

#include <memory>

namespace tavok::sunvale
{

// The item name under which quests give, take and ask for the player's money.
inline constexpr char money_name[] = "money";

class Game;
class InventoryItem;
class InventoryManager;
class QuestFarm;

// The goods the quest words give, take and count, filed where the game files them: the game's
// own routes first, the farm's inventory for the goods the game cannot place itself.
class QuestGoods
{
public:
    QuestGoods(Game& game, QuestFarm* farm) : game_(game), farm_(farm) {}

    // Where items like the sample are kept; null when nowhere.
    InventoryManager* inventory_for(const InventoryItem& sample) const;
    void add(const std::shared_ptr<InventoryItem>& item) const;
    // Marks up to count items like the sample removed.
    void remove(const InventoryItem& sample, int count) const;
    // The items like the sample held, removed ones not yet purged included.
    int count(const InventoryItem& sample) const;
    // Erases the removed items of the game's and the farm's inventories.
    void purge() const;

private:
    Game& game_;
    QuestFarm* farm_; // may be null
};

} // namespace tavok::sunvale
