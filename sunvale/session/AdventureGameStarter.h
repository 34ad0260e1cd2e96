#pragma once

#include "sunvale/session/GameStarter.h"

#include <memory>

namespace tavok::screens
{
class Screen;
}

namespace tavok::sunvale
{

// The adventure: a new game asks the difficulty first, then opens the global map and writes
// the first autosave; a continued game opens the map at once.
class AdventureGameStarter : public GameStarter
{
public:
    AdventureGameStarter();
    ~AdventureGameStarter() override;

    void start(GameSession* session, bool is_new) override;

private:
    void on_difficulty_chosen(GameSession* session);
    void show_global_map(GameSession* session);

    std::unique_ptr<screens::Screen> select_difficult_screen_;
    std::unique_ptr<screens::Screen> global_map_screen_;
};

} // namespace tavok::sunvale
