#pragma once

#include "lumo/screens/BasicScreen.h"

#include <functional>

namespace tavok::sunvale
{

class GameSession;

// The farm of the current location as a shop between two days, with its to-town and start-day
// buttons. The town screen pushes it and reads closed_to_town at its next activation.
class ShopScreenFarm : public lumo::BasicScreen
{
public:
    // on_start_day runs after the screen popped itself to start the day.
    ShopScreenFarm(GameSession& session, std::function<void()> on_start_day);
    ~ShopScreenFarm() override;

    // True once the player left through the to-town button or Escape.
    bool closed_to_town() const { return closed_to_town_; }

    void on_escape() override;

private:
    GameSession& session_;
    std::function<void()> on_start_day_;
    bool closed_to_town_ = false;
};

} // namespace tavok::sunvale
