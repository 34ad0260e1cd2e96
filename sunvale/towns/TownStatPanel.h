#pragma once

#include <functional>
#include <memory>

namespace tavok::lumo
{
class Control;
}

namespace tavok::sunvale
{

class Game;

// What a town needs of the statistics panel over it. The panel itself lives with the screens
// above the towns, so a screen that knows it hands the town a maker.
class TownStatPanel
{
public:
    virtual ~TownStatPanel() = default;

    virtual void update(float seconds) = 0;
    virtual bool menu_requested() const = 0;
    virtual void clear_menu_request() = 0;
};

// Makes a panel as a child of the parent for the game.
using TownStatPanelMaker = std::function<std::unique_ptr<TownStatPanel>(lumo::Control* parent, Game& game)>;

} // namespace tavok::sunvale
