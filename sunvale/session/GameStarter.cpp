/*
 * Maps the name of a game mode to a function that makes its starter.
 */
#include "sunvale/session/GameStarter.h"

#include "sunvale/session/AdventureGameStarter.h"

#include <map>

namespace tavok::sunvale
{

std::unique_ptr<GameStarter> create_game_starter(const std::string& mode)
{
    using Maker = std::unique_ptr<GameStarter> (*)();
    // A new mode is playable only once it is entered here; the lambdas capture nothing, so they
    // convert to plain function pointers.
    static const std::map<std::string, Maker> starters = {
        {"adventure",
         []() -> std::unique_ptr<GameStarter> { return std::make_unique<AdventureGameStarter>(); }},
    };
    const auto found = starters.find(mode);
    return found == starters.end() ? nullptr : found->second();
}

} // namespace tavok::sunvale
