/*
 * Runs the end-of-day screen: it shows the day's text and takes the player off the farm when
 * asked. The button, Enter and Escape only raise a shared flag, and the next calculation acts on
 * it by leaving the farm and then popping two screens. A shutdown callback, registered for the
 * life of the screen, leaves the farm if the application closes first.
 */
#include "sunvale/farmscreens/ContinueDayScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/Game.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

#include <algorithm>
#include <string>

namespace tavok::sunvale
{
namespace
{
const std::string screen_path = "root/continue_day_screen";
constexpr float fade_seconds = 0.25f;

void leave_farm(GameSession& session)
{
    // The session may have no game, and then there is nothing to leave.
    if (Game* game = session.game())
        game->leave_farm();
}
} // namespace

// The session is kept by reference and used again in the destructor, so it must outlive the
// screen. The shutdown callback captures the session and not the screen.
ContinueDayScreen::ContinueDayScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), screen_path), session_(session),
      cancel_button_(std::make_unique<lumo::StringButton>(&control(), screen_path + "/cancel",
                                                          "root/button/normal", nullptr)),
      day_text_(std::make_unique<lumo::TextSpotProp>(&control(), screen_path + "/text", "",
                                                     lumo::lang_property_manager_id)),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, *session.app(), fade_seconds)),
      shutdown_callback_id_(session.app()->add_shutdown_callback([&session] { leave_farm(session); }))
{
    cancel_button_->set_text_path("root/button/cancel_day/@label");
    cancel_button_->set_on_click([this] { leave_requested_ = true; });
    // The day that just ended: the game counts it from 1 as the day begins, so it is shown as it
    // stands, as the hud shows it (a farm entered without a day begun still says day 1).
    const Game* game = session.game();
    // Both a missing game and a day of 0 are shown as day 1.
    const int day = std::max(game ? game->day() : 0, 1);
    if (const lumo::Skin* skin = lumo::skin())
        day_text_->spot().set_text(
            skin->formatted_text("root/continue_day/@text", {{L"%day%", std::to_wstring(day)}}));
}

ContinueDayScreen::~ContinueDayScreen()
{
    // Without this the callback would stay registered and leave the farm at shutdown even after
    // the screen is gone.
    session_.app()->remove_shutdown_callback(shutdown_callback_id_);
}

void ContinueDayScreen::tell_day_end_notes(const std::vector<std::string>& text_paths)
{
    const lumo::Skin* skin = lumo::skin();
    if (!skin || text_paths.empty())
        return;
    // Notes are added to the text already shown, so a second call puts its lines below those of
    // the first.
    std::wstring text = day_text_->spot().text();
    for (const std::string& path : text_paths)
        text += L"\n" + skin->text(path);
    day_text_->spot().set_text(text);
}

const std::wstring& ContinueDayScreen::day_text() const
{
    return day_text_->spot().text();
}

void ContinueDayScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // Several requests before one calculation, such as a click and Enter, still lead to a single
    // departure.
    if (!leave_requested_)
        return;
    // Once: the pops are carried out at the next step.
    leave_requested_ = false;
    leave_farm(session_);
    // The first pop is for this screen, the second for the game screen below it.
    screen_system().pop_screen();
    screen_system().pop_screen();
}

void ContinueDayScreen::on_escape()
{
    leave_requested_ = true;
}

void ContinueDayScreen::on_enter_key()
{
    leave_requested_ = true;
}

void ContinueDayScreen::on_draw(Zest::Graphics* graphics)
{
    day_text_->spot().draw(graphics);
}

lumo::ScreenEffect* ContinueDayScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
