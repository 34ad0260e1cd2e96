/*
 * Connects a medal in the player's profile with the game's events. A manager listens from
 * construction to destruction, but looks up its medal and thresholds only at the first load.
 * Derived managers advance the count while counting() holds, then let queue_when_reached compare
 * it with the threshold of the current level.
 */
#include "sunvale/medals/MedalManager.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "tavok/properties/ValueUpdater.h"

#include <utility>

namespace tavok::sunvale
{
namespace
{

const std::string levels_root = "root/trophy_room_screen/medals/";

// The medals of the game's player; empty without a session or a player.
const Medals* profile_medals(const Game* game)
{
    const GameSession* session = game->session();
    if (!session || !session->user())
        return nullptr;
    return &session->user()->medals();
}

} // namespace

// The game is kept as a bare pointer and used again in the destructor, so it must outlive the
// manager.
MedalManager::MedalManager(Game* game, std::string key, std::string level_value_key, int default_threshold)
    : game_(game), key_(std::move(key)), level_value_key_(std::move(level_value_key)),
      default_threshold_(default_threshold)
{
    game_->events().add_listener(this);
}

MedalManager::~MedalManager()
{
    game_->events().remove_listener(this);
}

void MedalManager::load()
{
    if (loaded_)
        return;
    // Set before the lookup, so a missing player or medal is not searched for again; the manager
    // then counts nothing.
    loaded_ = true;
    if (const Medals* medals = profile_medals(game_))
        medal_ = find_medal(*medals, key_);
    levels_.clear();
    if (!medal_)
        return;
    for (int i = 0; i < medal_->max_level(); ++i)
    {
        // Each level is allocated on its own because the updater keeps the address of its
        // threshold, which must not move when the vector grows.
        auto level = std::make_shared<MedalLevelData>();
        level->holder = std::make_shared<lumo::LumoPropertyHolder>(
            levels_root + key_ + "/level_" + std::to_string(i), true);
        level->holder->get_int(level_value_key_, default_threshold_,
                               properties::make_value_updater(&level->threshold));
        levels_.push_back(std::move(level));
    }
}

bool MedalManager::counting() const
{
    return medal_ && medal_->can_rise();
}

// The current level is the index: a medal at level 1 is measured against level_1. With a threshold
// of 10, a count of 9 returns false and 10 queues the key.
bool MedalManager::queue_when_reached(int count)
{
    if (!counting() || medal_->level() >= levels_.size() || count < levels_[medal_->level()]->threshold)
        return false;
    game_->push_gained_medal(key_);
    return true;
}

bool MedalManager::farm_has_plants() const
{
    const std::shared_ptr<Farm> farm = std::as_const(*game_).current_farm();
    return farm && farm->vegetation_count() > 0;
}

} // namespace tavok::sunvale
