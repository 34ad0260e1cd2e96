/*
 * Builds the in-game menu from a table of buttons and opens further screens over itself. Each
 * click runs a member function that either leaves through exit_ or pushes a screen which the menu
 * owns. exit_ is asked before a push, so that nothing opens over a menu that can't take it. When
 * the menu is entered again, on_enter frees the options, load and save screens and acts on the
 * result of a save.
 */
#include "sunvale/gamemenu/GameMenuScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/LoadGameScreen.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/OptionsScreen.h"
#include "sunvale/menus/SaveGameScreen.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/questscreens/QuestScreens.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{

// One row ties a button's skin node and label to the member function its click runs on the menu.
struct GameMenuButton
{
    const char* path;
    const char* label;
    void (GameMenuScreen::*click)();
};

// In the order the buttons are built.
const GameMenuButton game_menu_buttons[] = {
    {"root/game_menu/back", "root/button/game_menu_back/@label", &GameMenuScreen::on_back},
    {"root/game_menu/options", "root/button/game_menu_options/@label", &GameMenuScreen::on_options},
    {"root/game_menu/exit", "root/button/game_menu_exit/@label", &GameMenuScreen::on_exit},
    {"root/game_menu/save", "root/button/game_menu_save/@label", &GameMenuScreen::on_save},
    {"root/game_menu/load", "root/button/game_menu_load/@label", &GameMenuScreen::on_load},
    {"root/game_menu/quest", "root/button/game_menu_quest/@label", &GameMenuScreen::on_quest},
};

const char* const game_menu_picture = "data/game/game_menu";

} // namespace

GameMenuScreen::GameMenuScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), ""), session_(session)
{
    // The table's length drives the loop, so buttons_ in the header must have room for each row; a
    // new row needs a larger array.
    for (size_t i = 0; i < std::size(game_menu_buttons); ++i)
    {
        const GameMenuButton& entry = game_menu_buttons[i];
        buttons_[i] =
            std::make_unique<lumo::StringButton>(&control(), entry.path, menu_button_style, nullptr);
        // The member pointer is copied into the handler, which therefore doesn't refer to the
        // loop's entry.
        buttons_[i]->set_on_click([this, click = entry.click] { (this->*click)(); });
        buttons_[i]->set_text_path(entry.label);
    }
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);
    if (Zest::Image* picture = ResourceManager::instance()->get_image("common", game_menu_picture))
    {
        control().set_background(picture);
        control().set_dimensions({picture->GetWidth(), picture->GetHeight()});
    }
}

GameMenuScreen::~GameMenuScreen() = default;

lumo::StringButton& GameMenuScreen::button(int index) const
{
    // The index is not checked: it must be 0 to 5, in table order, from back at 0 to quest at 5.
    return *buttons_[index];
}

// The caller has already built the screen; if the push is refused, it is destroyed here and the
// holder keeps what it had.
template <class S> void GameMenuScreen::open(std::unique_ptr<S>& holder, std::unique_ptr<S> screen)
{
    if (!exit_.may_push_over(*this))
        return;
    // Destroys any earlier screen of this kind before the new one is pushed. The holder keeps
    // ownership, as the screen system gets a plain pointer.
    holder = std::move(screen);
    screen_system().push_modal_screen(holder.get());
}

void GameMenuScreen::on_back()
{
    exit_.leave(*this);
}

void GameMenuScreen::on_options()
{
    open(options_screen_, std::make_unique<OptionsScreen>(session_));
}

void GameMenuScreen::on_exit()
{
    // Once the menu is leaving by another way, a late click must not turn that into a quit to the
    // main menu.
    if (exit_.leaving())
        return;
    session_.set_quit_to_menu(true);
    exit_.leave(*this);
}

void GameMenuScreen::on_save()
{
    open(save_screen_, std::make_unique<SaveGameScreen>(session_));
}

void GameMenuScreen::on_load()
{
    open(load_screen_, std::make_unique<LoadGameScreen>(session_));
}

void GameMenuScreen::on_quest()
{
    // Checked before the call because open_quest_screen needs a game and does the push itself, so
    // a refusal afterwards would come too late.
    if (!exit_.may_push_over(*this) || !session_.game())
        return;
    // The quest screen pushes itself; the earlier one goes only once the new one is up.
    std::unique_ptr<QuestScreen> opened = open_quest_screen(*session_.app(), *session_.game());
    quest_screen_ = std::move(opened);
}

void GameMenuScreen::on_enter()
{
    BasicScreen::on_enter();
    // Reset before the save check below, which may leave again at once. quest_screen_ is not freed
    // here; it stays until on_quest replaces it.
    exit_.reset();
    options_screen_.reset();
    load_screen_.reset();
    if (!save_screen_)
        return;
    // Read before the reset, which destroys the screen holding the answer. A save screen closed
    // without saving leaves the menu open.
    const bool saved = save_screen_->saved();
    save_screen_.reset();
    if (!saved)
        return;
    // The menu's pop is queued before the message's push, so the message opens over the caller.
    exit_.leave(*this);
    session_.show_saved_message();
}

void GameMenuScreen::on_escape()
{
    on_back();
}

lumo::ScreenEffect* GameMenuScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
