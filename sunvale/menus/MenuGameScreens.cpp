#include "sunvale/menus/MenuGameScreens.h"

#include "sunvale/menus/MessageScreen.h"

namespace tavok::sunvale
{

std::unique_ptr<screens::Screen> MenuGameScreens::new_or_continue(GameSession&, NewOrContinueCallback)
{
    return nullptr;
}

std::unique_ptr<screens::Screen> MenuGameScreens::select_difficulty(GameSession&, DoneCallback)
{
    return nullptr;
}

std::unique_ptr<screens::Screen> MenuGameScreens::global_map(GameSession&)
{
    return nullptr;
}

std::unique_ptr<screens::Screen> MenuGameScreens::saved_message(GameSession&)
{
    return std::make_unique<MessageScreen>(app_, MessageScreen::ok_set, "root/save_slot/@successfully_saved",
                                           MessageScreen::Callback());
}

} // namespace tavok::sunvale
