#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale::game_shots
{

// A probe screen that does all its work on its first frame and then leaves, which ends the game.
class OneFrameProbe : public lumo::BasicScreen
{
public:
    explicit OneFrameProbe(GameSession& session) : BasicScreen(session.app()->screen_system(), "") {}

    void on_calculate() final
    {
        BasicScreen::on_calculate();
        if (done_)
            return;
        done_ = true;
        probe();
        screen_system().pop_screen();
    }

protected:
    virtual void probe() = 0;

private:
    bool done_ = false;
};

} // namespace tavok::sunvale::game_shots
