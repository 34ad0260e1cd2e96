/*
 * Asks how to start a game and passes the choice to one callback. Continue and return answer
 * straight away, while a new game first goes through a Yes/No box. That box only sets
 * new_game_confirmed_; the answer follows in on_enter, when this screen is entered again and the
 * box can be dropped. The load screen is pushed on top in the same way and dropped at the same
 * place. Both are owned here, since the stack is given bare pointers.
 */
#include "sunvale/menus/NewOrContinueGameScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/LoadGameScreen.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{

const char* const new_or_continue_path = "root/new_or_continue_game";
constexpr int centred = 1;

} // namespace

// The session's app must not be null: it is dereferenced here for the screen system and kept as a
// reference.
NewOrContinueGameScreen::NewOrContinueGameScreen(GameSession& session, Callback callback)
    : BasicScreen(session.app()->screen_system(), new_or_continue_path), session_(session),
      app_(*session.app()), callback_(std::move(callback))
{
    const std::string& path = skin_path();
    const lumo::Skin& texts = *lumo::skin();
    // Makes one button from its skin name, label and handler. The click handler captures the
    // member pointer by value, as the parameters of this lambda end with the call.
    const auto button = [&](const char* name, const char* label, void (NewOrContinueGameScreen::*click)())
    {
        auto made = std::make_unique<lumo::StringButton>(&control(), path + name, menu_button_style, nullptr);
        made->set_text(texts.text(label));
        made->set_on_click([this, click] { (this->*click)(); });
        return made;
    };
    new_game_button_ =
        button("/new_game", "root/button/new_game/@label", &NewOrContinueGameScreen::on_new_game);
    continue_button_ = button("/continue_game", "root/button/continue_game/@label",
                              &NewOrContinueGameScreen::on_continue_game);
    load_button_ = button("/load", "root/button/menu_load/@label", &NewOrContinueGameScreen::on_load);
    return_button_ = button("/return", "root/button/return/@label", &NewOrContinueGameScreen::on_return);
    question_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/text", "", lumo::lang_property_manager_id);
    question_->set_text_path("root/new_or_continue_game/@text");
    question_->spot().set_line_alignment(centred);
    question_->spot().set_vertical_alignment(centred);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, app_, menu_fade_seconds);

    if (Zest::Image* picture = ResourceManager::instance()->get_image("common", menu_dialog_picture))
    {
        control().set_background(picture);
        control().set_dimensions({picture->GetWidth(), picture->GetHeight()});
    }
}

NewOrContinueGameScreen::~NewOrContinueGameScreen() = default;

void NewOrContinueGameScreen::answer(Result result)
{
    // The pop is queued before the callback runs, so that anything the callback does to the stack
    // comes after it.
    screen_system().pop_screen();
    if (callback_)
        callback_(result);
}

void NewOrContinueGameScreen::on_new_game()
{
    confirmation_screen_ = std::make_unique<MessageScreen>(
        app_, MessageScreen::yes_no_set, skin_path() + "/@confirmation",
        [this](MessageScreen::ButtonType type) { on_new_game_confirmed(type); });
    screen_system().push_modal_screen(confirmation_screen_.get());
}

void NewOrContinueGameScreen::on_new_game_confirmed(int answer)
{
    // Only a note is taken, as this runs inside the box's own callback and the box must not be
    // destroyed yet. Yes is 1 and sets the flag; No or Escape gives 2 and leaves this screen open
    // for another choice.
    if (answer == MessageScreen::yes)
        new_game_confirmed_ = true;
}

void NewOrContinueGameScreen::on_continue_game()
{
    answer(continue_result);
}

void NewOrContinueGameScreen::on_load()
{
    load_screen_ = std::make_unique<LoadGameScreen>(session_);
    load_screen_->skip_confirmation();
    screen_system().push_modal_screen(load_screen_.get());
}

void NewOrContinueGameScreen::on_return()
{
    answer(cancel_result);
}

void NewOrContinueGameScreen::on_enter()
{
    BasicScreen::on_enter();
    // Both have left the stack by now.
    confirmation_screen_.reset();
    load_screen_.reset();
    // On the first showing both pointers are null and the flag is false, so the method ends here
    // without an answer. The same happens after a No.
    if (!new_game_confirmed_)
        return;
    // Cleared before answering, so that a later entry cannot give the same answer again.
    new_game_confirmed_ = false;
    answer(new_game_result);
}

void NewOrContinueGameScreen::on_escape()
{
    on_return();
}

void NewOrContinueGameScreen::on_draw(Zest::Graphics* graphics)
{
    question_->spot().draw(graphics);
}

lumo::ScreenEffect* NewOrContinueGameScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
