#include "sunvale/shopscreens/ShopScreenFarm.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

#include <utility>

namespace tavok::sunvale
{

ShopScreenFarm::ShopScreenFarm(GameSession& session, std::function<void()> on_start_day)
    : BasicScreen(session.app()->screen_system(), "root/shop_screen_farm"), session_(session),
      on_start_day_(std::move(on_start_day))
{
}

ShopScreenFarm::~ShopScreenFarm() = default;

void ShopScreenFarm::on_escape()
{
    closed_to_town_ = true;
    session_.screen_stack().pop_screen();
}

} // namespace tavok::sunvale
