#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>

namespace tavok::sunvale
{

class GameSession;
class Medal;

// Celebrates a medal just gained (its level already raised by the caller); closes on its button,
// Escape or Enter.
class GainMedalScreen : public lumo::BasicScreen
{
public:
    GainMedalScreen(GameSession& session, std::shared_ptr<Medal> medal);
    ~GainMedalScreen() override;

    void on_escape() override;
    void on_enter_key() override;

private:
    void close();

    GameSession& session_;
    std::shared_ptr<Medal> medal_;
};

} // namespace tavok::sunvale
