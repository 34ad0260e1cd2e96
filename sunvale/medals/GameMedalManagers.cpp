/*
 * Creates the game's medal managers, each in a fixed slot and each given the same game. The
 * container owns them, and one is also kept under its own type for direct access.
 */
#include "sunvale/medals/GameMedalManagers.h"

#include "sunvale/medals/BugKillMedalManager.h"
#include "sunvale/medals/DontDieVegetationMedalManager.h"
#include "sunvale/medals/DontHitVegetationMedalManager.h"
#include "sunvale/medals/FastReactionMedalManager.h"
#include "sunvale/medals/GatherProductMedalManager.h"
#include "sunvale/medals/TargetClicksMedalManager.h"
#include "sunvale/medals/TradeMedalManager.h"

namespace tavok::sunvale
{

GameMedalManagers::GameMedalManagers(Game* game)
{
    managers_[0] = std::make_unique<GatherProductMedalManager>(game);
    managers_[1] = std::make_unique<DontHitVegetationMedalManager>(game);
    managers_[2] = std::make_unique<DontDieVegetationMedalManager>(game);
    auto target_clicks = std::make_unique<TargetClicksMedalManager>(game);
    // The plain pointer is taken before the move empties the local one. It does not own the
    // manager and stays valid only while slot 3 keeps it.
    target_clicks_ = target_clicks.get();
    managers_[3] = std::move(target_clicks);
    managers_[4] = std::make_unique<BugKillMedalManager>(game);
    managers_[5] = std::make_unique<FastReactionMedalManager>(game);
    managers_[6] = std::make_unique<TradeMedalManager>(game);
}

GameMedalManagers::~GameMedalManagers() = default;

} // namespace tavok::sunvale
