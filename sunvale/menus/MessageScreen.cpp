/*
 * Builds a modal box with either an OK button or a Yes and No pair, and turns every way of
 * answering it into one recorded choice. Clicks, Escape and Enter all lead to close_with, which
 * latches the choice, queues the pop and then runs the callback if there is one. Both public
 * constructors delegate to the private one, which builds the controls, and add only the text.
 */
#include "sunvale/menus/MessageScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/shell/App.h"
#include "zest/graphics/Image.h"

#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

const char* const message_screen_path = "root/message_screen";

// Refused before anything is built, with a standard exception rather than a bare text.
int checked_button_set(int button_set)
{
    // Runs in the initialiser list, so the constructor body never sees a set other than 0 or 1; a
    // value of 2 throws with the text "unknown button set type 2".
    if (button_set != MessageScreen::ok_set && button_set != MessageScreen::yes_no_set)
        throw std::invalid_argument("unknown button set type " + std::to_string(button_set));
    return button_set;
}

} // namespace

MessageScreen::MessageScreen(App& app, int button_set, Callback callback)
    : BasicScreen(app.screen_system(), message_screen_path), callback_(std::move(callback)),
      button_set_(checked_button_set(button_set))
{
    const std::string& path = skin_path();
    text_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/text", "", lumo::lang_property_manager_id);
    ok_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/ok", menu_button_style, nullptr);
    yes_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/yes", menu_button_style, nullptr);
    no_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/no", menu_button_style, nullptr);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, app, menu_fade_seconds);

    // All three buttons exist whichever set is asked for, and the set decides only which are
    // visible: with yes_no_set, OK is hidden and the other two are shown.
    const struct
    {
        lumo::StringButton* button;
        ButtonType type;
        const char* label;
        bool shown;
    } buttons[] = {
        {ok_button_.get(), ok, "root/button/ok/@label", button_set_ == ok_set},
        {yes_button_.get(), yes, "root/button/yes/@label", button_set_ == yes_no_set},
        {no_button_.get(), no, "root/button/no/@label", button_set_ == yes_no_set},
    };
    for (const auto& entry : buttons)
    {
        // The type is copied into the handler because the table is local and gone once the
        // constructor returns.
        entry.button->set_on_click([this, type = entry.type] { close_with(type); });
        entry.button->set_text_path(entry.label);
        entry.button->set_visible(entry.shown);
    }

    if (Zest::Image* picture = ResourceManager::instance()->get_image("common", menu_dialog_picture))
    {
        control().set_background(picture);
        control().set_dimensions({picture->GetWidth(), picture->GetHeight()});
    }
}

MessageScreen::MessageScreen(App& app, int button_set, const std::string& text_path, Callback callback)
    : MessageScreen(app, button_set, std::move(callback))
{
    text_->set_text_path(text_path);
}

MessageScreen::MessageScreen(App& app, int button_set, const std::wstring& text, Callback callback)
    : MessageScreen(app, button_set, std::move(callback))
{
    text_->spot().set_plain_text(text);
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares them.
MessageScreen::~MessageScreen() = default;

const std::wstring& MessageScreen::text() const
{
    return text_->spot().text();
}

bool MessageScreen::result(ButtonType& type) const
{
    // result_ starts as ok, so only pressed_ tells a real OK from no choice yet.
    if (!pressed_)
        return false;
    type = result_;
    return true;
}

void MessageScreen::close_with(ButtonType type)
{
    if (pressed_)
        return;
    pressed_ = true;
    result_ = type;
    // The pop first: a callback that opens another screen or drops this box finds the stack
    // already told.
    screen_system().pop_screen();
    if (callback_)
        callback_(type);
}

void MessageScreen::on_escape()
{
    // Escape gives ok (0) in a single-button box and no (2) in a question, where Enter gives yes
    // (1).
    close_with(button_set_ == ok_set ? ok : no);
}

void MessageScreen::on_enter_key()
{
    close_with(button_set_ == ok_set ? ok : yes);
}

void MessageScreen::on_draw(Zest::Graphics* graphics)
{
    text_->spot().draw(graphics);
}

lumo::ScreenEffect* MessageScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
