#pragma once

#include "lumo/screens/BasicScreen.h"

namespace tavok::sunvale
{

class GameSession;

// The in-game menu: back, options, exit to the main menu, save, load and the quest screen. Its
// caller keeps it and pushes it modal.
class GameMenuScreen : public lumo::BasicScreen
{
public:
    explicit GameMenuScreen(GameSession& session);
    ~GameMenuScreen() override;

    void on_escape() override;

private:
    GameSession& session_;
};

} // namespace tavok::sunvale
