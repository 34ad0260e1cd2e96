/*
 * Offers two difficulty buttons and a tutorial check box, and writes the choice into the session's
 * game. The constructor creates the controls from paths below the screen's skin path, binds the
 * properties and then sets the texts and click handlers. Either button leads to on_select, which
 * stores the hints and the difficulty, asks for the pop and runs the done callback. The three
 * texts are painted by on_draw from their text spots.
 */
#include "sunvale/menus/SelectDifficultScreen.h"

#include "lumo/buttons/ImageCheckButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"

namespace tavok::sunvale
{
namespace
{

const char* const select_difficult_path = "root/screens/select_difficult_screen";
const char* const check_box_path = "root/checkbox";

} // namespace

SelectDifficultScreen::SelectDifficultScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), select_difficult_path), session_(session)
{
    const std::string& path = skin_path();
    const lumo::Skin& texts = *lumo::skin();
    header_text_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/text", "", lumo::lang_property_manager_id);
    casual_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/casual", menu_button_style, nullptr);
    hardcore_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/hardcore", menu_button_style, nullptr);
    tutorial_box_ = std::make_unique<lumo::ImageCheckButton>(&control(), check_box_path);
    tutorial_text_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/enable_tutorial_text", "",
                                                          lumo::lang_property_manager_id);
    difficulty_text_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/difficulty_text", "",
                                                            lumo::lang_property_manager_id);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);

    // Has to follow the creation of tutorial_box_ and properties_, since it dereferences both.
    bind_properties();
    header_text_->spot().set_text(texts.text("root/headers/@difficult"));
    tutorial_text_->spot().set_text(texts.text("root/headers/@enable_tutorial_check_box"));
    difficulty_text_->spot().set_text(texts.text("root/headers/@difficult_desc"));
    casual_button_->set_text(texts.text("root/button/difficult/@casual"));
    hardcore_button_->set_text(texts.text("root/button/difficult/@hardcore"));
    casual_button_->set_on_click([this] { on_select(casual); });
    hardcore_button_->set_on_click([this] { on_select(hardcore); });
    // A mode the profile never played starts with its hints.
    const Game* game = session_.game();
    // Without a user or a game the box starts unchecked; the order of the tests keeps is_new_mode
    // from being reached through a null pointer.
    tutorial_box_->set_checked(session_.user() && game && session_.user()->is_new_mode(game->name()));
}

SelectDifficultScreen::~SelectDifficultScreen() = default;

void SelectDifficultScreen::bind_properties()
{
    using properties::make_property_updater;
    bind_screen_background(*this, *properties_);
    // The updaters keep this reference. properties_ is declared after tutorial_box_ and is
    // therefore destroyed before it, so the holder is gone before the box is.
    lumo::ImageCheckButton& box = *tutorial_box_;
    properties_->get_point("enable_tutorial_pos", {0, 0},
                           make_property_updater<const math::Point2<int>&>(
                               [&box](const math::Point2<int>& position) { box.set_position(position); }));
    properties_->get_dimensions(
        "enable_tutorial_dim", {0, 0},
        make_property_updater<const math::Dimensions2<int>&>([&box](const math::Dimensions2<int>& size)
                                                             { box.set_dimensions(size); }));
}

void SelectDifficultScreen::on_select(Difficult difficulty)
{
    // A second click before the pop is carried out would start the game twice.
    if (chosen_)
        return;
    // Not set back anywhere: one screen object takes one choice, and another choice needs a new
    // screen.
    chosen_ = true;
    const bool hints = tutorial_box_->is_checked();
    // Only a checked box touches the profile; an unchecked one leaves it alone and just switches
    // the hints off in the game below.
    if (hints && session_.user())
        session_.user()->clear_tutorials_shown();
    // With no game the choice is not stored, yet the screen still closes and the callback still
    // runs.
    if (Game* game = session_.game())
    {
        game->hints().set_enabled(hints);
        game->set_difficult(difficulty);
    }
    // The pop is requested before the callback runs, so that a screen pushed by the callback comes
    // after it in the stack's order of work.
    screen_system().pop_screen();
    if (done_)
        done_();
}

void SelectDifficultScreen::on_draw(Zest::Graphics* graphics)
{
    header_text_->spot().draw(graphics);
    tutorial_text_->spot().draw(graphics);
    difficulty_text_->spot().draw(graphics);
}

lumo::ScreenEffect* SelectDifficultScreen::show_effect()
{
    // The screen keeps ownership, so the pointer is good only while the screen exists.
    return effect_.get();
}

} // namespace tavok::sunvale
