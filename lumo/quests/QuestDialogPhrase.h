#pragma once

#include <string>

namespace tavok::lumo::quests
{

// One line of a dialog: who says it (a talker picture's name) and what.
struct QuestDialogPhrase
{
    std::string talker;
    std::wstring text;
};

} // namespace tavok::lumo::quests
