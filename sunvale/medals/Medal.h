#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale
{

// An award with levels that the profile keeps across games: its key, the levels won (0: none
// yet) and whether the level rose since the trophy room last showed it. The kinds' own counters
// and the managers that advance them build on this.
class Medal
{
public:
    Medal(std::string name, int max_level);
    virtual ~Medal() = default;

    const std::string& name() const { return name_; }
    unsigned level() const { return level_; }
    int max_level() const { return max_level_; }
    bool raised() const { return raised_; }
    // Whether another level can still be won.
    bool can_rise() const { return level_ < static_cast<unsigned>(max_level_); }
    // One level more, marked raised; the callers check can_rise.
    void raise_level();
    void clear_raised() { raised_ = false; }

private:
    bool raised_ = true;
    std::string name_;
    unsigned level_ = 0;
    int max_level_;
};

using Medals = std::vector<std::shared_ptr<Medal>>;

// The eleven medal keys in the order a profile gets them, with their level counts.
struct MedalKind
{
    const char* key;
    int max_level;
};
const std::vector<MedalKind>& medal_kinds();

// The first medal of the key, or empty.
std::shared_ptr<Medal> find_medal(const Medals& medals, const std::string& key);
// Appends a new medal of every kind the list lacks, in the kinds' order.
void create_missing_medals(Medals& medals);

} // namespace tavok::sunvale
