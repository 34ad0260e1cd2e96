#pragma once

#include <typeinfo>
#include <vector>

namespace tavok::sunvale
{

// A serialized game type: the fixed name its saved records carry and its class. Each class
// registers its own factory under the name when the program starts.
struct GameType
{
    const char* name;
    const std::type_info* type;
};

// The game's own types that saved games hold, in the order of the format's table. Naming each
// class here also links it, and so its factory, into every program that reads saved games.
const std::vector<GameType>& game_types();

} // namespace tavok::sunvale
