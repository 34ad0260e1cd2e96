/*
 * Builds a story page from skin nodes under one root path and fades it in. The button, Escape and
 * Enter all end in close, which leaves through exit_; on_enter resets exit_ each time the page is
 * entered.
 */
#include "sunvale/gamemenu/ComicsScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{

ComicsScreen::ComicsScreen(GameSession& session, const std::string& comics_name)
    : BasicScreen(session.app()->screen_system(), "root/" + comics_name), comics_name_(comics_name)
{
    // For "first_comics" the button's node is "root/first_comics/ok" and the text is read from
    // "root/first_comics/@description".
    const std::string path = "root/" + comics_name;
    ok_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/ok", menu_button_style, nullptr);
    ok_button_->set_on_click([this] { close(); });
    ok_button_->set_text_path("root/button/continue_game/@label");
    description_ = std::make_shared<lumo::StaticText>(&control(), path + "/description");
    const lumo::Skin* skin = lumo::skin();
    const std::string text_path = path + "/@description";
    // Without a skin the page shows the text's path in place of the text, widened character by
    // character.
    description_->set_text(skin ? skin->text(text_path) : std::wstring(text_path.begin(), text_path.end()));
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);
    // The page takes the size of its picture; with no background it keeps the size it has.
    if (const Zest::Image* picture = control().background())
        control().set_dimensions({picture->GetWidth(), picture->GetHeight()});
}

ComicsScreen::~ComicsScreen() = default;

const std::wstring& ComicsScreen::description() const
{
    return description_->text();
}

void ComicsScreen::close()
{
    exit_.leave(*this);
}

void ComicsScreen::on_enter()
{
    BasicScreen::on_enter();
    exit_.reset();
}

void ComicsScreen::on_escape()
{
    close();
}

void ComicsScreen::on_enter_key()
{
    close();
}

lumo::ScreenEffect* ComicsScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
