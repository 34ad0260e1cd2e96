// The quest screen and the mayor's dialog on location 1's own quests and texts: the list shows the
// quest's title and how many camomiles the player holds, the mayor answers the hand-in, and the
// quest stays listed while the player rests; the gardener of location 2 says when his fair opens.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "../towns/StoryPlayer.h"
#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/StringPushButton.h"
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

// Stands for the town screen: plays its story in the first step, notes what the player would
// see, then closes the program.
template <typename Look> class OneStepProbe : public lumo::BasicScreen
{
public:
    OneStepProbe(GameSession& session, Look& look)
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

protected:
    virtual void play() = 0;

    GameSession& session_;
    Look& look_;

private:
    int frames_ = 0;
};

class QuestStoryProbe : public OneStepProbe<StoryLook>
{
public:
    using OneStepProbe::OneStepProbe;

private:
    void play() override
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

// What the gardener's dialog shows a player who brings the twelve tulips before the fair.
struct EarlyTulips
{
    std::vector<std::wstring> texts;
    bool done = false;
};

class EarlyTulipsProbe : public OneStepProbe<EarlyTulips>
{
public:
    using OneStepProbe::OneStepProbe;

private:
    using Story = town_test::StoryPlayer;

    void play() override
    {
        Game* game = Story::new_game(session_, "Ann");
        ASSERT_NE(game, nullptr);
        // Sunvale won as its story goes, then the gardener's farm taken.
        ASSERT_TRUE(Story::answer(*game, "location_1", "first_harvest", "welcome"));
        Story::give(*game, "p_romashka_1", 10);
        Story::play_day(*game, "location_1");
        ASSERT_TRUE(Story::answer(*game, "location_1", "first_harvest", "harvest"));
        Story::play_day(*game, "location_1");
        Story::play_day(*game, "location_1");
        ASSERT_TRUE(Story::answer(*game, "location_1", "first_harvest", "celebrate"));
        ASSERT_TRUE(Story::answer(*game, "location_2", "dry_fields", "ask"));
        // Twelve tulips after the first farm day: the fair opens after the third.
        Story::play_day(*game, "location_2");
        Story::give(*game, "p_tulip_1", 12);
        SimpleTown& brookhill = *game->town("location_2");
        QuestManager& gardener = brookhill.quest_manager();
        gardener.update_quests();
        // The gardener's dialog as the town screen opens it, with its entries and the answers offered.
        QuestManager::SubQuestSet steps;
        ASSERT_TRUE(gardener.sub_quests_of("gardener", steps));
        ASSERT_EQ(steps.size(), 1u);
        QuestDialogScreen dialog(*session_.app(), *steps.begin(), &gardener, brookhill.name());
        for (int i = 0;; ++i)
        {
            look_.texts.push_back(dialog.page().shown_text());
            for (const auto& button : dialog.page().buttons())
                if (const auto* answer = dynamic_cast<const lumo::StringPushButton*>(button.get()))
                    look_.texts.push_back(answer->label());
            if (!dialog.page().next_button().is_visible() || !dialog.page().next_button().is_enabled() ||
                i > 8)
                break;
            dialog.page().on_next();
        }
        look_.done = true;
    }
};

TEST_F(QuestScreenStory, TheGardenerSaysWhenTheFairOpensToAPlayerWithTheTulipsBeforeIt)
{
    EarlyTulips look;
    ASSERT_EQ(run_with_probe<EarlyTulipsProbe>(look), 0);
    ASSERT_TRUE(look.done);
    bool told = false;
    for (const std::wstring& text : look.texts)
        told |= text.find(L"third day") != std::wstring::npos;
    EXPECT_TRUE(told) << "the dialog offers the player no word of why the tulips must wait";
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
