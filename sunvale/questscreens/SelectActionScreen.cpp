/*
 * Lets its owner build a menu one button at a time: each call to add_action makes a button from a
 * skin path, binds a callback to it and keeps it in the screen's list. A click pops nothing here,
 * so a callback meant to end the menu has to do that itself.
 */
#include "sunvale/questscreens/SelectActionScreen.h"

#include "lumo/buttons/StringPushButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{

SelectActionScreen::SelectActionScreen(GameSession& session, const std::string& skin_path)
    : BasicScreen(session.app()->screen_system(), skin_path),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, *session.app(), 0.25f))
{
}

SelectActionScreen::~SelectActionScreen() = default;

void SelectActionScreen::add_action(const std::string& button_path, std::function<void()> on_click)
{
    auto button = std::make_shared<lumo::StringPushButton>(&control(), button_path, "root/button/normal",
                                                           button_path + "/text");
    button->set_on_click(std::move(on_click));
    button->apply_alignment(button_path);
    buttons_.push_back(std::move(button));
}

void SelectActionScreen::on_escape()
{
    screen_system().pop_screen();
}

// The screen keeps ownership of the effect, so the pointer is good only while the screen lives.
lumo::ScreenEffect* SelectActionScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
