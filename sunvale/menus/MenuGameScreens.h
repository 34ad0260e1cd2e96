#pragma once

#include "sunvale/session/GameScreens.h"

namespace tavok::sunvale
{

class App;

// The game screens of the running program: a game opens on the global map.
class MenuGameScreens : public GameScreens
{
public:
    explicit MenuGameScreens(App& app) : app_(app) {}

    std::unique_ptr<screens::Screen> new_or_continue(GameSession& session,
                                                     NewOrContinueCallback callback) override;
    std::unique_ptr<screens::Screen> select_difficulty(GameSession& session, DoneCallback done) override;
    std::unique_ptr<screens::Screen> global_map(GameSession& session) override;
    // The message box with "root/save_slot/@successfully_saved".
    std::unique_ptr<screens::Screen> saved_message(GameSession& session) override;

private:
    App& app_;
};

} // namespace tavok::sunvale
