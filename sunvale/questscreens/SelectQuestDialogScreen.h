#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <vector>

namespace tavok::lumo
{
class StringPushButton;
} // namespace tavok::lumo

namespace tavok::lumo::quests
{
class SubQuest;
} // namespace tavok::lumo::quests

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;

// The small modal menu of a holder with several active quest steps: one button per step,
// labelled with its header, and a return button, in a column centred on the skin point
// "root/select_quest_screen/center". A button closes the menu; its owner reads the choice.
class SelectQuestDialogScreen : public lumo::BasicScreen
{
public:
    SelectQuestDialogScreen(App& app, const std::vector<lumo::quests::SubQuest*>& sub_quests);
    ~SelectQuestDialogScreen() override;

    // Null before a choice and after the return button.
    lumo::quests::SubQuest* selected() const { return selected_; }
    void choose(lumo::quests::SubQuest* sub_quest);
    const std::vector<std::shared_ptr<lumo::StringPushButton>>& buttons() const { return buttons_; }

    lumo::ScreenEffect* show_effect() override;

private:
    lumo::quests::SubQuest* selected_ = nullptr;
    bool chosen_ = false;
    std::vector<std::shared_ptr<lumo::StringPushButton>> buttons_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
