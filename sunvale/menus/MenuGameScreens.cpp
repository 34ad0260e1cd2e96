/*
 * Builds the screens a game session asks for and hands each to its caller as an owning pointer,
 * without pushing it on the screen stack itself.
 */
#include "sunvale/menus/MenuGameScreens.h"

#include "sunvale/menus/MessageScreen.h"
#include "sunvale/menus/NewOrContinueGameScreen.h"
#include "sunvale/menus/SelectDifficultScreen.h"
#include "sunvale/story/GlobalMapScreen.h"

namespace tavok::sunvale
{

std::unique_ptr<screens::Screen> MenuGameScreens::new_or_continue(GameSession& session,
                                                                  NewOrContinueCallback callback)
{
    return std::make_unique<NewOrContinueGameScreen>(session, std::move(callback));
}

std::unique_ptr<screens::Screen> MenuGameScreens::select_difficulty(GameSession& session, DoneCallback done)
{
    // Held as its own type until the callback is set; the return then converts it to a pointer to
    // the base screen.
    auto screen = std::make_unique<SelectDifficultScreen>(session);
    screen->set_done_callback(std::move(done));
    return screen;
}

std::unique_ptr<screens::Screen> MenuGameScreens::global_map(GameSession& session)
{
    return std::make_unique<GlobalMapScreen>(session);
}

std::unique_ptr<screens::Screen> MenuGameScreens::saved_message(GameSession&)
{
    // The session is not needed, as the box takes the app kept by the constructor. With an empty
    // callback, a press only closes the box.
    return std::make_unique<MessageScreen>(app_, MessageScreen::ok_set, "root/save_slot/@successfully_saved",
                                           MessageScreen::Callback());
}

} // namespace tavok::sunvale
