#include "sunvale/gamemenu/GameMenuScreen.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{

// Until its buttons exist the menu closes at once, as its back button will.
GameMenuScreen::GameMenuScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), ""), session_(session)
{
}

GameMenuScreen::~GameMenuScreen() = default;

void GameMenuScreen::on_escape()
{
    session_.screen_stack().pop_screen();
}

} // namespace tavok::sunvale
