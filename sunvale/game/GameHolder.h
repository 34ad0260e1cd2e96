#pragma once

#include "tavok/io/Object.h"

namespace tavok::sunvale
{

class Game;

// The saved stand-in for the running game: items that act on the current farm share one holder
// with the game, so a save refers to it instead of storing the game in each of them.
class GameHolder : public io::Object
{
public:
    GameHolder() = default;

    Game* game() const { return game_; }
    void set_game(Game* game) { game_ = game; }

    // Version 0 and nothing else: the game is written on its own.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

private:
    Game* game_ = nullptr; // not owned
};

} // namespace tavok::sunvale
