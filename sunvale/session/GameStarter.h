#pragma once

#include <memory>
#include <string>

namespace tavok::sunvale
{

class GameSession;

// Decides which screens open when a game mode starts, new or continued.
class GameStarter
{
public:
    virtual ~GameStarter() = default;
    virtual void start(GameSession* session, bool is_new) = 0;
};

// A new starter of the registered mode ("adventure"), owned by the caller; null for other names.
std::unique_ptr<GameStarter> create_game_starter(const std::string& mode);

} // namespace tavok::sunvale
