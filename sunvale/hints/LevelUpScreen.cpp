/*
 * Hosts the skills panel on an 800x600 control and pops the screen once the panel is confirmed or
 * closed. The panel only keeps flags; on_calculate polls them each step, so the pop happens there
 * and not in the panel. The same step brings up the once-only balloon, whose place follows a
 * property through an updater that works on the balloon itself.
 */
#include "sunvale/hints/LevelUpScreen.h"

#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/LevelUpControl.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"

namespace tavok::sunvale
{
namespace
{
constexpr float level_up_fade_seconds = 0.25f;
const std::string level_up_tutorial = "level_up_tt_showed";
} // namespace

// The session must have an app, and it must outlive the screen, which keeps a reference to it.
LevelUpScreen::LevelUpScreen(GameSession& session, bool view_only)
    : BasicScreen(session.app()->screen_system(), ""), session_(session),
      level_up_control_(std::make_unique<LevelUpControl>(session, view_only)),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, *session.app(), level_up_fade_seconds))
{
    control().add_child(level_up_control_.get());
    control().set_dimensions({800, 600});
    level_up_control_->center_in_parent();
}

LevelUpScreen::~LevelUpScreen()
{
    // The updater bound through this holder dereferences the balloon, so the binding goes before
    // the balloon leaves the screen.
    balloon_holder_.reset();
    if (balloon_)
        balloon_->remove_from_parent();
}

void LevelUpScreen::on_calculate()
{
    // Waiting for the top place keeps the once-only mark from being spent while another screen
    // covers this one.
    if (screen_system().top_screen() == this && session_.has_user() &&
        !session_.user()->tutorial_shown(level_up_tutorial))
    {
        session_.user()->mark_tutorial_shown(level_up_tutorial);
        const Game* game = session_.game();
        if (game && game->hints().enabled())
            show_balloon();
    }
    BasicScreen::on_calculate();
    if (level_up_control_->is_confirmed() || level_up_control_->is_closed())
        screen_system().pop_screen();
}

void LevelUpScreen::show_balloon()
{
    balloon_ = make_tutorial_balloon("root/tutorial/@level_up", true, false);
    balloon_holder_ =
        std::make_unique<lumo::LumoPropertyHolder>("root/tutorial/level_up", lumo::lang_property_manager_id);
    balloon_holder_->get_point("level_up_tt_pos", {0, 0},
                               properties::make_property_updater<const math::Point2<int>&>(
                                   [this](const math::Point2<int>& at)
                                   { place_balloon(*balloon_, at.x(), at.y(), 20); }));
    control().add_child(balloon_.get());
}

void LevelUpScreen::on_escape()
{
    // Outside view mode the key does nothing, and only the panel's flags close the screen.
    if (level_up_control_->is_view_only())
        screen_system().pop_screen();
}

void LevelUpScreen::on_enter_key()
{
    if (level_up_control_->is_view_only())
        screen_system().pop_screen();
}

lumo::ScreenEffect* LevelUpScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
