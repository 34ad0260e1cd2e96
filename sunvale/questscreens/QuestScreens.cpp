/*
 * Opens each quest screen the same way: construct it, push it modal, return it. The screen system
 * is given a bare pointer while ownership goes to the caller, so dropping the result destroys a
 * screen that is still pushed.
 */
#include "sunvale/questscreens/QuestScreens.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/game/Game.h"
#include "sunvale/questscreens/QuestDialogScreen.h"
#include "sunvale/questscreens/QuestInfoScreen.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/questscreens/SelectQuestDialogScreen.h"
#include "sunvale/shell/App.h"
#include "sunvale/towns/Town.h"

namespace tavok::sunvale
{
namespace
{
// Returning the parameter moves it, so the pushed address stays valid.
template <class S> std::unique_ptr<S> push_quest_screen(App& app, std::unique_ptr<S> screen)
{
    app.screen_system().push_modal_screen(screen.get());
    return screen;
}
} // namespace

std::unique_ptr<QuestDialogScreen> open_quest_dialog(App& app, lumo::quests::SubQuest& sub_quest, Town& town)
{
    return push_quest_screen(
        app, std::make_unique<QuestDialogScreen>(app, &sub_quest, &town.quest_manager(), town.name()));
}

std::unique_ptr<SelectQuestDialogScreen>
open_quest_choice(App& app, const std::vector<lumo::quests::SubQuest*>& sub_quests)
{
    return push_quest_screen(app, std::make_unique<SelectQuestDialogScreen>(app, sub_quests));
}

// The quest manager is read only while the screen is constructed.
std::unique_ptr<QuestInfoScreen> open_quest_info(App& app, Town& town)
{
    return push_quest_screen(app, std::make_unique<QuestInfoScreen>(app, town.quest_manager()));
}

// The screen and its list keep the address of the game, which therefore has to outlive them.
std::unique_ptr<QuestScreen> open_quest_screen(App& app, Game& game)
{
    return push_quest_screen(app, std::make_unique<QuestScreen>(app, &game));
}

} // namespace tavok::sunvale
