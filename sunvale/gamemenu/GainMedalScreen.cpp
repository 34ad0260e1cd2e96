#include "sunvale/gamemenu/GainMedalScreen.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

#include <utility>

namespace tavok::sunvale
{

// No pictures of its own until its animation exists.
GainMedalScreen::GainMedalScreen(GameSession& session, std::shared_ptr<Medal> medal)
    : BasicScreen(session.app()->screen_system(), ""), session_(session), medal_(std::move(medal))
{
}

GainMedalScreen::~GainMedalScreen() = default;

void GainMedalScreen::on_escape()
{
    close();
}

void GainMedalScreen::on_enter_key()
{
    close();
}

void GainMedalScreen::close()
{
    session_.screen_stack().pop_screen();
}

} // namespace tavok::sunvale
