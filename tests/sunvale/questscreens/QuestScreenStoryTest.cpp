// The quest screen and the mayor's dialog on location 1's own quests and texts: the list shows the
// quest's title and how many camomiles the player holds, the mayor answers the hand-in, and the
// quest stays listed while the player rests.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/Product.h"
#include "sunvale/questscreens/QuestDialogScreen.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/questscreens/QuestsInfoControl.h"
#include "sunvale/shell/App.h"
#include "sunvale/towns/SimpleTown.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale::questscreens_test
{
namespace
{

// One quest panel as the player reads it.
struct Panel
{
    std::wstring title;
    std::vector<std::wstring> numbers;
};

struct StoryLook
{
    std::vector<Panel> before_any_grew;
    std::vector<Panel> while_growing;
    std::wstring reply;
    std::string reply_path;
    std::vector<Panel> while_resting;
    bool done = false;
};

class QuestStoryProbe : public lumo::BasicScreen
{
public:
    QuestStoryProbe(GameSession& session, StoryLook& look)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), look_(look)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (++frames_ == 1)
            play();
        else
            screen_system().pop_screen();
    }

private:
    void play()
    {
        game_shots::start_location_1_farm(session_);
        Game& game = *session_.game();
        SimpleTown& town = *game.town("location_1");
        QuestManager& mayor = town.quest_manager();
        mayor.update_quests();
        lumo::quests::Quest& quest = *town.quests().find("first_harvest");
        // The player takes the farm, then six flowers grow.
        quest.find_sub_quest("welcome")->dialog()->question_at(2)->answer(0)->run_actions(&mayor);
        look_.before_any_grew = quest_list(game);
        grow_camomiles(game, 6);
        look_.while_growing = quest_list(game);

        // Four more, and the mayor is answered as his dialog screen answers him.
        grow_camomiles(game, 4);
        lumo::quests::SubQuest* harvest = quest.find_sub_quest("harvest");
        QuestDialogScreen dialog(*session_.app(), harvest, &mayor, town.name());
        dialog.page().on_answer(harvest->dialog()->question_at(0)->answer(0), 0);
        look_.reply_path = dialog.text_path();
        look_.reply = lumo::skin()->text(look_.reply_path);
        look_.while_resting = quest_list(game);
        look_.done = true;
    }

    static void grow_camomiles(Game& game, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto flower = std::make_shared<Product>();
            flower->load("p_romashka_1");
            // A flower that grows makes its kind known, as the plant's does.
            game.item_creator().add(flower.get());
            game.add_item(flower);
        }
    }

    std::vector<Panel> quest_list(Game& game)
    {
        std::vector<Panel> panels;
        QuestScreen screen(*session_.app(), &game);
        for (const auto& control : screen.list()->panels())
        {
            Panel panel;
            // The header hands out its text only through its non-const spot.
            panel.title = const_cast<lumo::TextSpotProp&>(control->header()).spot().text();
            for (const auto& task : control->task_spots())
                if (task.number)
                    panel.numbers.push_back(task.number->text());
            panels.push_back(panel);
        }
        return panels;
    }

    GameSession& session_;
    StoryLook& look_;
    int frames_ = 0;
};

using QuestScreenStory = game_shots::GameShotFixture;

TEST_F(QuestScreenStory, TheListShowsTheQuestAndItsCountAndTheMayorAnswersTheHandIn)
{
    StoryLook look;
    ASSERT_EQ(run_with_probe<QuestStoryProbe>(look), 0);
    ASSERT_TRUE(look.done);

    ASSERT_EQ(look.before_any_grew.size(), 1u);
    EXPECT_EQ(look.before_any_grew[0].numbers, (std::vector<std::wstring>{L"0/10"}))
        << "the count shows before the first camomile grows";
    ASSERT_EQ(look.while_growing.size(), 1u);
    EXPECT_EQ(look.while_growing[0].title, L"The first harvest");
    EXPECT_EQ(look.while_growing[0].numbers, (std::vector<std::wstring>{L"6/10"}));

    EXPECT_EQ(look.reply_path, "root/quests/location_1/quests/first_harvest/sub_quests/harvest/dialog/"
                               "question/answer_1/phrase_1/@text");
    EXPECT_NE(look.reply, std::wstring(look.reply_path.begin(), look.reply_path.end()))
        << "the reply has a text";

    ASSERT_EQ(look.while_resting.size(), 1u) << "the quest stays listed while the player rests";
    EXPECT_EQ(look.while_resting[0].title, L"The first harvest");
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
