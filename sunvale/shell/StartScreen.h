#pragma once

#include "tavok/screens/Screen.h"

#include <memory>

namespace tavok::sunvale
{

class GameSession;

// The first screen of the run: it holds the window open, empty, until the player closes it.
class StartScreen : public screens::Screen
{
public:
    using screens::Screen::Screen;
};

// Pushes the first screen of the run; the caller keeps it until the screens are released at exit.
std::unique_ptr<screens::Screen> push_first_screen(GameSession& session);

} // namespace tavok::sunvale
