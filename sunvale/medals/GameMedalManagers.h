#pragma once

#include <memory>

namespace tavok::sunvale
{

class Game;
class MedalManager;
class TargetClicksMedalManager;

// The game's seven medal managers, built in their fixed order (gather product, don't hit
// vegetation, don't die vegetation, target clicks, bug kill, fast reaction, trade); the bouquet
// manager belongs to each farm instead.
class GameMedalManagers
{
public:
    explicit GameMedalManagers(Game* game);
    ~GameMedalManagers();
    GameMedalManagers(const GameMedalManagers&) = delete;
    GameMedalManagers& operator=(const GameMedalManagers&) = delete;

    TargetClicksMedalManager* target_clicks() const { return target_clicks_; }

private:
    std::unique_ptr<MedalManager> managers_[7];
    TargetClicksMedalManager* target_clicks_ = nullptr; // one of managers_
};

} // namespace tavok::sunvale
