#pragma once

#include "lumo/screens/BasicScreen.h"

namespace tavok::sunvale
{

class GameSession;

// The modal profile choice: pick, create or delete a profile. With automatic selection it
// decides alone at its first entry when it can.
class SelectUserScreen : public lumo::BasicScreen
{
public:
    SelectUserScreen(GameSession& session, bool automatic);
    ~SelectUserScreen() override;

private:
    GameSession& session_;
    bool automatic_;
};

} // namespace tavok::sunvale
