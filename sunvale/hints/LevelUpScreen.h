#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>

namespace tavok::lumo
{
class LumoPropertyHolder;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;
class LevelUpControl;

// The modal screen of the skills panel. Outside view mode it opens when the character has a
// skill point to spend and closes once it is spent; in view mode it only shows the skills and
// closes with OK, Escape or Enter. The first time a profile sees it, a balloon explains it.
class LevelUpScreen : public lumo::BasicScreen
{
public:
    LevelUpScreen(GameSession& session, bool view_only);
    ~LevelUpScreen() override;

    LevelUpControl& panel() { return *level_up_control_; }
    const lumo::Tooltip* balloon() const { return balloon_.get(); }

    void on_calculate() override;
    void on_escape() override;
    void on_enter_key() override;
    lumo::ScreenEffect* show_effect() override;

private:
    void show_balloon();

    std::shared_ptr<lumo::Tooltip> balloon_;
    std::unique_ptr<lumo::LumoPropertyHolder> balloon_holder_;
    GameSession& session_;
    std::unique_ptr<LevelUpControl> level_up_control_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
