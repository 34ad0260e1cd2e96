#pragma once

#include "sunvale/game/GameEventsListener.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class Game;
class Medal;

// The count a medal needs to rise from one level, bound to its property so that edits apply at
// once.
struct MedalLevelData
{
    int threshold = 0;
    std::shared_ptr<lumo::LumoPropertyHolder> holder;
};

// Base of the listeners that turn game events into medal progress: it finds its medal in the
// player's profile and the threshold of every level under "root/trophy_room_screen/medals/<key>/
// level_<i>", and queues the medal's key in the game when a count reaches the threshold. The
// level itself rises when a screen shows the gain.
class MedalManager : public GameEventsListener
{
public:
    // Leaves the game's event bus.
    ~MedalManager() override;
    MedalManager(const MedalManager&) = delete;
    MedalManager& operator=(const MedalManager&) = delete;

    bool is_loaded() const { return loaded_; }
    const std::vector<std::shared_ptr<MedalLevelData>>& levels() const { return levels_; }

protected:
    // Joins the game's event bus. The level value key names the threshold in each level's set.
    MedalManager(Game* game, std::string key, std::string level_value_key, int default_threshold);

    // Once: the profile's medal of the key and the level thresholds. Later calls return at once.
    void load();
    Game* game() const { return game_; }
    Medal* base_medal() const { return medal_.get(); }
    // The medal is there and below its last level: its count may advance.
    bool counting() const;
    // A plant grows on the game's current farm.
    bool farm_has_plants() const;
    // When the count reaches the current level's threshold, queues the key and returns true.
    bool queue_when_reached(int count);

private:
    Game* game_; // not owned
    std::string key_;
    std::string level_value_key_;
    int default_threshold_;
    std::shared_ptr<Medal> medal_;
    bool loaded_ = false;
    std::vector<std::shared_ptr<MedalLevelData>> levels_;
};

// A manager of one medal kind, which reaches its medal's own counter.
template <class Kind> class MedalManagerOf : public MedalManager
{
protected:
    MedalManagerOf(Game* game, std::string level_value_key, int default_threshold)
        : MedalManager(game, Kind::key(), std::move(level_value_key), default_threshold)
    {
    }
    // Null before the load and when the profile lacks a medal of this kind.
    Kind* medal() const { return dynamic_cast<Kind*>(base_medal()); }
    // Queues the key and clears the count when the threshold is reached.
    void check()
    {
        if (Kind* kind = medal(); kind && queue_when_reached(kind->count()))
            kind->clear();
    }
};

} // namespace tavok::sunvale
