#pragma once

namespace tavok::lumo::quests
{

// The only two values a quest's status ever takes.
enum QuestStatus : int
{
    quest_status_none = 0,
    quest_status_done = 1,
};

} // namespace tavok::lumo::quests
