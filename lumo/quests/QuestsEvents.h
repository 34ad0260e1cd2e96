#pragma once

namespace tavok::lumo::quests
{

class Quest;
class QuestAction;
class QuestCommand;
class SubQuest;

// The game's side of the quest engine: every change of a quest, quest action or sub quest is
// reported here, and every word the engine does not know itself comes here to be run or
// tested. Each operation has a default, so an implementation overrides what it needs.
//
// An implementation may call back into the engine, and may even replace quests while a call
// runs: the engine walks copies and keeps what it walks alive.
class QuestsEvents
{
public:
    virtual ~QuestsEvents() = default;

    virtual void on_quest_enabled(Quest* /*quest*/) {}
    virtual void on_quest_disabled(Quest* /*quest*/) {}
    virtual void on_action_enabled(QuestAction* /*action*/) {}
    virtual void on_action_disabled(QuestAction* /*action*/) {}
    // The engine does not set the sub quest's active flag when it announces it from a quest's
    // evaluation; the same sub quest may be announced enabled twice in a row.
    virtual void on_sub_quest_enabled(SubQuest* /*sub_quest*/) {}
    virtual void on_sub_quest_disabled(SubQuest* /*sub_quest*/) {}
    // An action word that is not one of the engine's own.
    virtual void execute_action(const QuestCommand& /*action*/) {}
    // A condition word other than "quest_status".
    virtual bool check_condition(const QuestCommand& /*condition*/) { return false; }
};

} // namespace tavok::lumo::quests
