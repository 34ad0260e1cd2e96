#pragma once

#include <memory>
#include <vector>

namespace tavok::lumo::quests
{
class SubQuest;
} // namespace tavok::lumo::quests

namespace tavok::sunvale
{

class App;
class Game;
class QuestDialogScreen;
class QuestInfoScreen;
class QuestScreen;
class SelectQuestDialogScreen;
class Town;

// The quest screens as the town and game screens open them: each is built, pushed modal on the
// application's screen system and handed back to the caller, who keeps it until its own next
// activation (and reads the choice of the step menu then).

// The dialog of one active step of the town's quests, played against the town's quest manager.
std::unique_ptr<QuestDialogScreen> open_quest_dialog(App& app, lumo::quests::SubQuest& sub_quest, Town& town);
// The menu of a holder with several active steps, in the order given (QuestManager::sub_quests_of
// gives them by quest and step name).
std::unique_ptr<SelectQuestDialogScreen>
open_quest_choice(App& app, const std::vector<lumo::quests::SubQuest*>& sub_quests);
// The town's enabled quests with their details.
std::unique_ptr<QuestInfoScreen> open_quest_info(App& app, Town& town);
// The overview of the open quests of every open location.
std::unique_ptr<QuestScreen> open_quest_screen(App& app, Game& game);

} // namespace tavok::sunvale
