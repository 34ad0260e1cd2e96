/*
 * Creates the run's first screen on the app's screen system and pushes it by raw pointer, so
 * ownership stays with the caller.
 */
#include "sunvale/shell/StartScreen.h"

#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

#include <memory>

namespace tavok::sunvale
{
std::unique_ptr<screens::Screen> push_first_screen(GameSession& session)
{
    auto screen = std::make_unique<StartScreen>(session.app()->screen_system());
    session.app()->screen_system().push_screen(screen.get());
    return screen;
}

} // namespace tavok::sunvale
