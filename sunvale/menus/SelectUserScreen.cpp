#include "sunvale/menus/SelectUserScreen.h"

#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{

SelectUserScreen::SelectUserScreen(GameSession& session, bool automatic)
    : BasicScreen(session.app()->screen_system(), "root/select_user"), session_(session),
      automatic_(automatic)
{
}

SelectUserScreen::~SelectUserScreen() = default;

} // namespace tavok::sunvale
