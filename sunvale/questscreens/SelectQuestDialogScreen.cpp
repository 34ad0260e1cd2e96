/*
 * Builds a column of quest buttons closed by a return button, and remembers which one was clicked.
 * The constructor first makes the buttons and sums their heights, then places them, since the top
 * of the column depends on the full height. Each click ends in choose, which stores the result and
 * pops the screen.
 */
#include "sunvale/questscreens/SelectQuestDialogScreen.h"

#include "lumo/buttons/StringPushButton.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{
namespace
{
const std::string select_quest_path = "root/select_quest_screen";
const std::string select_quest_style = "root/button/normal";
} // namespace

SelectQuestDialogScreen::SelectQuestDialogScreen(App& app,
                                                 const std::vector<lumo::quests::SubQuest*>& sub_quests)
    : BasicScreen(app.screen_system(), select_quest_path),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, app, 0.25f))
{
    int total = 0;
    for (lumo::quests::SubQuest* sub_quest : sub_quests)
    {
        auto button = std::make_shared<lumo::StringPushButton>(&control(), "", select_quest_style);
        button->set_label(sub_quest->header());
        // The callback keeps the bare pointer, so the step has to outlive this screen and any
        // reading of selected().
        button->set_on_click([this, sub_quest] { choose(sub_quest); });
        total += button->dimensions().height();
        buttons_.push_back(std::move(button));
    }
    auto back =
        std::make_shared<lumo::StringPushButton>(&control(), "", select_quest_style, "root/button/return");
    back->set_on_click([this] { choose(nullptr); });
    total += back->dimensions().height();
    buttons_.push_back(std::move(back));

    lumo::Skin* skin = lumo::skin();
    const math::Point2<int> centre =
        skin ? skin->position(select_quest_path + "/center") : math::Point2<int>();
    // Three buttons 40 high around a centre y of 300 give a total of 120, so they start at 240,
    // 280 and 320 and the column ends at 360.
    int y = centre.y() - total / 2;
    for (const auto& button : buttons_)
    {
        button->set_position({centre.x() - button->dimensions().width() / 2, y});
        y += button->dimensions().height();
    }
}

SelectQuestDialogScreen::~SelectQuestDialogScreen() = default;

void SelectQuestDialogScreen::choose(lumo::quests::SubQuest* sub_quest)
{
    // A second click before the pop is carried out must not pop the screen below.
    if (chosen_)
        return;
    // The flag is separate from selected_ because the return button stores null, which looks the
    // same as no choice yet.
    chosen_ = true;
    selected_ = sub_quest;
    screen_system().pop_screen();
}

lumo::ScreenEffect* SelectQuestDialogScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
