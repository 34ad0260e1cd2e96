/*
 * Takes a name for a new profile, creates the profile and starts it in the session. The enabled
 * state of the OK button is the gate: on_calculate refreshes it from the text in the box and the
 * names already taken, and on_ok obeys it for a click and for Enter alike. Accepting and
 * cancelling both end in a pop, but only accepting changes the session.
 */
#include "sunvale/menus/NewUserScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/widgets/EditBox.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{

const char* const new_user_path = "root/new_user";
const char* const default_font = "data/fonts/stat_control_fonts_1.txt";
constexpr int max_name_width = 180;

} // namespace

bool is_acceptable_user_name(const std::string& name, const std::set<std::string>& taken)
{
    // An empty name or one of spaces alone has no character to find and is refused. Nothing is
    // trimmed and case counts: with "Ann" taken, "Ann" is refused, but "ann" and " Ann" pass.
    return name.find_first_not_of(' ') != std::string::npos && taken.count(name) == 0;
}

NewUserScreen::NewUserScreen(lumo::ScreenSystem& system, GameSession& session, bool no_effect)
    : BasicScreen(system, new_user_path), session_(session), no_effect_(no_effect)
{
    const std::string& path = skin_path();
    title_ = std::make_unique<lumo::TextSpotProp>(
        &control(), path + "/title", "root/headers/@enter_new_user_name", lumo::lang_property_manager_id);
    name_box_ = std::make_unique<lumo::EditBox>(control().impl(), path + "/edit");
    ok_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/ok", menu_button_style, nullptr);
    cancel_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/cancel", menu_button_style, nullptr);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session_.app(), menu_fade_seconds);

    ok_button_->set_on_click([this] { on_ok(); });
    cancel_button_->set_on_click([this] { on_cancel(); });
    lumo::Skin* texts = lumo::skin();
    ok_button_->set_text(texts->text("root/button/ok/@label"));
    cancel_button_->set_text(texts->text("root/button/cancel/@label"));
    // Two limits hold together, one on the width of the text and one on the number of characters,
    // so wide letters can reach the first before the second.
    name_box_->set_max_text_width(max_name_width);
    name_box_->set_max_chars(max_user_name_chars);
    // Comes after the controls are built, as it dereferences both name_box_ and properties_.
    read_properties();
}

NewUserScreen::~NewUserScreen() = default;

void NewUserScreen::read_properties()
{
    bind_screen_dimensions(*this, *properties_);
    lumo::EditBox& widget = *name_box_;
    bind_widget_rect(widget, *properties_, {"edit_x", "edit_y", "width", "height"});
    bind_widget_color(widget, *properties_, "text_color", 2, Zest::Color(255, 255, 255));
    bind_widget_color(widget, *properties_, "highlight_color", 3, Zest::Color(0, 0, 0));
    bind_widget_color(widget, *properties_, "highlight_text_color", 4, Zest::Color(255, 255, 255));
    font_path_ = properties_->get_value("font", default_font);
    widget.set_font(lumo::skin()->font(font_path_));
}

void NewUserScreen::on_enter()
{
    BasicScreen::on_enter();
    // The box gets the focus on each entry, so that the player can type without clicking it first.
    name_box_->set_focus();
}

void NewUserScreen::on_calculate()
{
    BasicScreen::on_calculate();
    update_ok_button();
}

void NewUserScreen::on_escape()
{
    on_cancel();
}

void NewUserScreen::on_enter_key()
{
    on_ok();
}

void NewUserScreen::on_draw(Zest::Graphics* graphics)
{
    title_->spot().draw(graphics);
}

lumo::ScreenEffect* NewUserScreen::show_effect()
{
    // The effect is built either way; no_effect_ only keeps it from being handed out.
    return no_effect_ ? nullptr : effect_.get();
}

void NewUserScreen::on_ok()
{
    // Checked again here: a name typed since the last step must not pass on a stale button.
    update_ok_button();
    // Enter reaches this method without going through the button, so its state has to be tested
    // here.
    if (!ok_button_->is_enabled())
        return;
    // The profile is created and started before the pop is asked for, so the session already has
    // its new user when this screen goes.
    create_and_start_user(Zest::WStringToString(name_box_->text()));
    screen_system().pop_screen();
}

void NewUserScreen::on_cancel()
{
    screen_system().pop_screen();
}

void NewUserScreen::create_and_start_user(const std::string& name)
{
    session_.start(session_.users().create_user(name));
}

void NewUserScreen::update_ok_button()
{
    // The text is converted the same way as in on_ok, so the name checked is the name created. The
    // taken names are asked for on each call, so a profile added or removed in the meantime
    // counts.
    ok_button_->set_enabled(
        is_acceptable_user_name(Zest::WStringToString(name_box_->text()), session_.users().user_names()));
}

} // namespace tavok::sunvale
