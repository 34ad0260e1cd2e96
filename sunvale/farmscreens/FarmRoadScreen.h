#pragma once

#include "tavok/screens/Screen.h"

#include <memory>

namespace tavok::sunvale
{

class GameScreen;
class GameSession;

// The road of a running game until the global map and the towns exist: it makes the first
// location current and opens a farm day whenever it comes on top, the next day after the last
// one ended; a game saved on the farm reopens that day. It closes when the player quits to the
// main menu. It draws nothing: a game screen always lies over it.
class FarmRoadScreen : public screens::Screen
{
public:
    explicit FarmRoadScreen(GameSession& session);
    ~FarmRoadScreen() override;

    GameScreen* game_screen() const { return game_screen_.get(); }

    void on_enter() override;

private:
    // Enters the farm, readies its day, opens the day's screen and turns the game's day.
    void go_to_farm();

    GameSession& session_;
    std::unique_ptr<GameScreen> game_screen_;
};

} // namespace tavok::sunvale
