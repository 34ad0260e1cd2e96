#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

// What killed pests may drop on a location: weighted entries of ";"-separated dropped-item
// names, an empty entry standing for no prize. It follows its property set while the game runs.
class PrizeTable
{
public:
    struct Entry
    {
        std::string prizes;
        float prize_k = 1.0f;
    };

    PrizeTable();
    ~PrizeTable();
    PrizeTable(const PrizeTable&) = delete;
    PrizeTable& operator=(const PrizeTable&) = delete;

    // Binds "root/locations/" + location + "/farm/prizes_set".
    void load(const std::string& location);

    // The dropped item a pest of the prize factor leaves in a game of the difficulty: one entry
    // drawn by weight (the factor raises the real prizes only) or, with all, every item of the
    // table, the entry still drawn first; then items drawn until one is allowed at the
    // difficulty. None when nothing is.
    std::optional<std::string> draw(float prize_k, bool all, const std::string& difficulty) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    void set_prizes_count(int count);
    // The entry a random number falls in by weight; none past the last.
    const Entry* draw_entry(float prize_k) const;

    std::vector<Entry> entries_;
    std::unique_ptr<lumo::LumoPropertyHolder> set_holder_;
    std::vector<std::unique_ptr<lumo::LumoPropertyHolder>> entry_holders_;
};

} // namespace tavok::sunvale
