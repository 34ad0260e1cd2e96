// The quest screen and the mayor's dialog on location 1's own quests and texts: the list shows the
// quest's title and how many camomiles the player holds, the mayor answers the hand-in, and the
// quest stays listed while the player rests; the gardener of location 2 says when his fair opens.
// The whole story walked through its five locations: a quest under way is always on the list,
// every holder says why goods are refused, no reply says goods are missing to a player who holds
// them all, a farm that has bought its second box is not told to buy it, and a lost night is told
// on the list and at the day's end.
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
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/Product.h"
#include "sunvale/questscreens/QuestDialogScreen.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/questscreens/QuestsInfoControl.h"
#include "sunvale/shell/App.h"
#include "sunvale/towns/SimpleTown.h"
#include "zest/util/StringUtil.h"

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

// What the player meets along the whole story, all five locations: where a quest under way has no
// panel on the quest list, where a holder refuses goods without a word why, where a reply says
// goods are missing to a player who holds them all, where a farm with its second box is told to
// buy one, what the list and the keeper's word say after a lost night, what the list says while
// the old key is hunted and after each night kept, and what the orchard keeper says of his gifts
// and of Brookhill beside what the game does.
struct StoryWalk
{
    std::vector<std::string> unlisted;
    std::vector<std::string> unexplained;
    std::vector<std::string> untrue_shortfalls;
    std::vector<std::string> box_owned_told_to_buy;
    std::vector<std::wstring> lost_night_words;
    std::vector<std::wstring> key_hunt_words;
    std::vector<std::vector<std::wstring>> kept_night_words;
    std::wstring keeper_welcome;
    std::wstring keeper_thanks;
    bool brookhill_farm_open_after_feast = true;
    bool brookhill_town_open_after_feast = false;
    bool done = false;
};

// A hand-in: the holder, the step that takes the goods, the goods, and the word that names them.
struct HandIn
{
    std::string location;
    std::string quest;
    std::string holder;
    std::string step;
    std::string goods;
    int count;
    std::wstring named;
};

// Walks the bundled story from a new game as the town, dialog and farm screens would, looking at
// the quest list and the holders' words on the way.
class StoryWalker
{
public:
    using Story = town_test::StoryPlayer;

    StoryWalker(GameSession& session, StoryWalk& look) : session_(session), look_(look) {}

    // A new game played to the moon keeper's watch over the last nights.
    Game* to_the_watch()
    {
        Game* started = Story::new_game(session_, "Ann");
        if (!started)
            return nullptr;
        Game& game = *started;
        game.set_session(&session_);
        walk_to_the_watch(game);
        return testing::Test::HasFatalFailure() ? nullptr : started;
    }

    // A night lost: no plant on the farm at its end; then three kept, and the keeper's last words.
    void to_the_end(Game& game)
    {
        lose_the_night(game);
        Story::play_day(game, "location_5");
        listed(game, "location_5", "last_nights", "the night lost");
        look_.lost_night_words = list_words(game);
        ASSERT_GT(Story::plant_beds(session_, "pumpkin"), 0);
        for (int night = 1; night <= 3; ++night)
        {
            Story::play_day(game, "location_5");
            listed(game, "location_5", "last_nights", "night " + std::to_string(night) + " kept");
            look_.kept_night_words.push_back(list_words(game));
        }
        ASSERT_TRUE(Story::answer(game, "location_5", "last_nights", "finale"));
        look_.done = true;
    }

    // The farm of the last nights without a plant: the night that comes is lost.
    static void lose_the_night(Game& game)
    {
        const std::shared_ptr<Farm> moonmere = game.farm("location_5");
        for (const auto& ridge : moonmere->ridges())
            ridge->remove_vegetation();
        game.purge_inventories();
    }

private:
    // Every location's story up to the keeper's call to watch, answered.
    void walk_to_the_watch(Game& game)
    {
        ASSERT_TRUE(Story::answer(game, "location_1", "first_harvest", "welcome"));
        hand_in(game, {"location_1", "first_harvest", "mayor", "harvest", "p_romashka_1", 10, L"camomile"},
                3);
        for (int day = 1; day <= 2; ++day)
        {
            listed(game, "location_1", "first_harvest", "rest day " + std::to_string(day));
            Story::play_day(game, "location_1");
        }
        listed(game, "location_1", "first_harvest", "the mayor's celebration");
        ASSERT_TRUE(Story::answer(game, "location_1", "first_harvest", "celebrate"));

        ASSERT_TRUE(Story::answer(game, "location_2", "dry_fields", "ask"));
        ASSERT_TRUE(Story::buy_box(session_));
        box_not_asked_for(game, "location_2 after the gardener's offer", L"");
        hand_in(game, {"location_2", "dry_fields", "gardener", "harvest", "p_tulip_1", 12, L"tulip"}, 0);

        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "meet"));
        Story::play_day(game, "location_3");
        listed(game, "location_3", "stone_garden", "the key hunted");
        look_.key_hunt_words = list_words(game);
        Story::give(game, "old_key", 1);
        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "key"));
        listed(game, "location_3", "stone_garden", "the key found");
        // The box bought while the key was hunted: the dragon takes the key and asks for the
        // sunflowers, as its dialog screen shows it.
        ASSERT_TRUE(Story::buy_box(session_));
        const Said key_given = holder_says(game, "location_3", "dragon", Reply::to_first_answer);
        game.town("location_3")->quest_manager().update_quests();
        ASSERT_TRUE(game.farm("location_3")->has_well()) << "the key was not handed in";
        box_not_asked_for(game, "location_3 at the key handed in", key_given.asked + key_given.reply);
        hand_in(game,
                {"location_3", "stone_garden", "dragon", "sunflowers", "p_sunflower_1", 8, L"sunflower"}, 0);

        look_.keeper_welcome = holder_says(game, "location_4", "keeper").asked;
        ASSERT_TRUE(Story::answer(game, "location_4", "orchard", "welcome"));
        ASSERT_TRUE(Story::buy_box(session_));
        box_not_asked_for(game, "location_4 after the keeper's welcome", L"");
        hand_in(game, {"location_4", "dragon_fire", "dragon", "embers", "p_sunflower_1", 5, L"sunflower"}, 3);
        hand_in(game, {"location_4", "orchard", "keeper", "pumpkins", "p_pumpkin_1", 10, L"pumpkin"}, 0,
                &look_.keeper_thanks);
        look_.brookhill_farm_open_after_feast = game.global_map_allowed("location_2");
        look_.brookhill_town_open_after_feast = game.is_location_open("location_2");

        ASSERT_TRUE(Story::answer(game, "location_5", "moon_harvest", "arrive"));
        hand_in(game, {"location_5", "moon_harvest", "moon_keeper", "harvest", "p_pumpkin_1", 3, L"pumpkin"},
                3);
        listed(game, "location_5", "last_nights", "the keeper's call to watch");
        ASSERT_TRUE(Story::answer(game, "location_5", "last_nights", "wait"));
        listed(game, "location_5", "last_nights", "the first night");
    }
    // The goods asked for: before the day the holder names (days_played of the three farm days
    // behind), the holder says when to a player who holds them all; once it comes, the player who
    // holds them all may still answer the last answer ("Not yet."), and its reply does not say
    // that some are missing; one short of the count, the holder's refusal names the goods it
    // waits for; then they are handed in, through the holder's dialog as its screen shows it when
    // `thanks` asks for the holder's words.
    void hand_in(Game& game, const HandIn& goal, int days_played, std::wstring* thanks = nullptr)
    {
        const std::string where = goal.location + " " + goal.step;
        Story::give(game, goal.goods, goal.count);
        for (int day = days_played; day < 3; ++day)
        {
            listed(game, goal.location, goal.quest, where + ", farm day " + std::to_string(day));
            const Said said = holder_says(game, goal.location, goal.holder);
            if ((said.asked + said.reply).find(L"third") == std::wstring::npos)
                look_.unexplained.push_back(where + " before the third farm day: " +
                                            Zest::WStringToString(said.asked + L" / " + said.reply));
            Story::play_day(game, goal.location);
        }
        listed(game, goal.location, goal.quest, where + ", the goods due");
        const Said declined = holder_says(game, goal.location, goal.holder);
        if (says_goods_missing(declined.reply))
            look_.untrue_shortfalls.push_back(
                where + " all held: " + Zest::WStringToString(declined.asked + L" / " + declined.reply));
        const std::shared_ptr<InventoryItem> one = game.item_creator().create_item(goal.goods);
        ASSERT_NE(one, nullptr) << goal.goods;
        game.remove_item(one.get(), 1);
        // The question names the goods already: the reply must name what the holder waits for.
        const Said said = holder_says(game, goal.location, goal.holder);
        if (said.reply.find(goal.named) == std::wstring::npos)
            look_.unexplained.push_back(
                where + " one short: " + Zest::WStringToString(said.asked + L" / " + said.reply));
        Story::give(game, goal.goods, 1);
        if (!thanks)
        {
            EXPECT_TRUE(Story::answer(game, goal.location, goal.quest, goal.step)) << where;
            return;
        }
        *thanks = holder_says(game, goal.location, goal.holder, Reply::to_first_answer).reply;
        game.town(goal.location)->quest_manager().update_quests();
    }

    // Words that tell the player some of the goods are missing: untrue to one who holds them all.
    static bool says_goods_missing(const std::wstring& reply)
    {
        const std::string words = Zest::StringToLower(Zest::WStringToString(reply));
        for (const char* shortfall : {"missing", "no fewer", "not enough", "too few"})
            if (words.find(shortfall) != std::string::npos)
                return true;
        return false;
    }

    // A farm that has bought its second box: neither the holder's words to it (`said`) nor the
    // quest list tell it to buy one.
    void box_not_asked_for(Game& game, const std::string& where, const std::wstring& said)
    {
        std::wstring shown = said;
        for (const std::wstring& words : list_words(game))
            shown += L" / " + words;
        const std::string read = Zest::WStringToString(shown);
        if (Zest::StringToLower(read).find("buy a second") != std::string::npos)
            look_.box_owned_told_to_buy.push_back(where + ": " + read);
    }

    // What the holder's dialog shows, as its screen shows it, when the player clicks the holder
    // (the texts of its entries and the answers offered), and the reply to the answer chosen: the
    // last answer offered, or the first.
    struct Said
    {
        std::wstring asked;
        std::wstring reply;
    };
    enum class Reply
    {
        to_last_answer,
        to_first_answer
    };
    Said holder_says(Game& game, const std::string& location, const std::string& holder,
                     Reply chosen = Reply::to_last_answer)
    {
        SimpleTown& town = *game.town(location);
        QuestManager& manager = town.quest_manager();
        game.set_location(location);
        manager.update_quests();
        QuestManager::SubQuestSet steps;
        if (!manager.sub_quests_of(holder, steps))
            return {L"(no step of " + Zest::StringToWString(holder) + L")", L""};
        QuestDialogScreen dialog(*session_.app(), *steps.begin(), &manager, town.name());
        Said said;
        QuestDialogScreen::DialogPage& page = dialog.page();
        for (int i = 0; i < 9; ++i)
        {
            said.asked += page.shown_text() + L" ";
            if (!page.next_button().is_visible() || !page.next_button().is_enabled())
                break;
            page.on_next();
        }
        const lumo::quests::QuestDialog& entries = *(*steps.begin())->dialog();
        const lumo::quests::QuestDialogQuestion* question = entries.question_at(entries.size() - 1);
        if (!question)
            return said;
        // The answer chosen among those offered, as its button would.
        const int count = question->answer_count();
        for (int n = 0; n < count; ++n)
        {
            const int i = chosen == Reply::to_last_answer ? count - 1 - n : n;
            lumo::quests::QuestDialogAnswer* answer = question->answer(i);
            if (!answer->check_active_if(&manager) ||
                Zest::WStringToString(answer->text()).find("%action") != std::string::npos)
                continue;
            said.asked += answer->text();
            page.on_answer(answer, i);
            for (const QuestDialogScreen::DialogPage* child = page.child(); child; child = child->child())
                said.reply += child->shown_text() + L" ";
            break;
        }
        return said;
    }

    // Whether the quest list, as its screen builds it, shows the quest under way.
    void listed(Game& game, const std::string& location, const std::string& quest, const std::string& when)
    {
        const QuestScreenControl list(nullptr, &game);
        const auto entry = list.entries().find(quest);
        const bool shown = entry != list.entries().end() && entry->second.location == location &&
                           (game.quest_filter().empty() || game.quest_filter() == entry->second.group_id);
        if (!shown || list.panels().empty())
            look_.unlisted.push_back(location + "/" + quest + " at " + when);
    }

    // The words the quest list's panels show beside their pictures.
    static std::vector<std::wstring> list_words(Game& game)
    {
        const QuestScreenControl list(nullptr, &game);
        std::vector<std::wstring> words;
        for (const auto& panel : list.panels())
            for (const QuestsInfoControl::TaskSpot& task : panel->task_spots())
                if (task.words)
                    words.push_back(task.words->text());
        return words;
    }

    GameSession& session_;
    StoryWalk& look_;
};

class StoryWalkProbe : public OneStepProbe<StoryWalk>
{
public:
    using OneStepProbe::OneStepProbe;

private:
    void play() override
    {
        StoryWalker walker(session_, look_);
        if (Game* game = walker.to_the_watch())
            walker.to_the_end(*game);
    }
};

// What the day's end box says when the last nights' farm ends a day with no plant.
struct DayEndLook
{
    std::wstring said;
    bool fits = false;
    bool told_again = false;
    bool done = false;
};

// Walks the story to the last nights and ends a night with no plant on the farm as the game
// screen ends a day: the town's day's end, then the day's end box told what it did.
class LostNightProbe : public OneStepProbe<DayEndLook>
{
public:
    using OneStepProbe::OneStepProbe;

private:
    void play() override
    {
        StoryWalk walk;
        StoryWalker walker(session_, walk);
        Game* game = walker.to_the_watch();
        if (!game)
            return;
        StoryWalker::lose_the_night(*game);
        town_test::StoryPlayer::play_day(*game, "location_5");
        QuestManager& quests = game->town("location_5")->quest_manager();
        ContinueDayScreen day_end(session_);
        day_end.tell_day_end_notes(quests.take_day_end_notes());
        look_.said = day_end.day_text();
        look_.fits = day_text_fits(look_.said);
        // Told once: the next day's end says only its day.
        ContinueDayScreen next_end(session_);
        next_end.tell_day_end_notes(quests.take_day_end_notes());
        look_.told_again = next_end.day_text().find(L"The moon hid") != std::wstring::npos;
        look_.done = true;
    }

    // The text laid out as the box lays it out, in the box's own place.
    bool day_text_fits(const std::wstring& said)
    {
        lumo::TextSpotProp text(&control(), "root/continue_day_screen/text", "",
                                lumo::lang_property_manager_id);
        text.spot().set_text(said);
        const math::Dimensions2<int> box = text.spot().dimensions();
        const math::Dimensions2<int> size = text.spot().text_size();
        return size.width() <= box.width() && size.height() <= box.height();
    }
};

class QuestStoryWalk : public game_shots::GameShotFixture
{
protected:
    // Walks the whole story, then fails on each place it noted in `found`, told after `what`.
    void walk_notes_none(std::vector<std::string> StoryWalk::*found, const char* what)
    {
        StoryWalk walk;
        ASSERT_EQ(run_with_probe<StoryWalkProbe>(walk), 0);
        EXPECT_TRUE(walk.done) << "the walk stopped before the end of the story";
        for (const std::string& place : walk.*found)
            ADD_FAILURE() << what << place;
    }
};

TEST_F(QuestStoryWalk, TheDaysEndBoxSaysTheNightWasLostAndWhy)
{
    DayEndLook look;
    ASSERT_EQ(run_with_probe<LostNightProbe>(look), 0);
    ASSERT_TRUE(look.done) << "the night's end was not reached";
    EXPECT_NE(look.said.find(L"The moon hid"), std::wstring::npos) << Zest::WStringToString(look.said);
    EXPECT_NE(look.said.find(L"no plant"), std::wstring::npos) << "the box does not say why";
    EXPECT_TRUE(look.fits) << "the box's text runs out of its place";
    EXPECT_FALSE(look.told_again) << "the next day's end tells the lost night again";
}

TEST_F(QuestStoryWalk, AQuestUnderWayIsOnTheListAtEveryStepOfEveryLocation)
{
    walk_notes_none(&StoryWalk::unlisted, "the quest list is empty of ");
}

TEST_F(QuestStoryWalk, EveryHolderSaysWhyTheGoodsAreRefused)
{
    walk_notes_none(&StoryWalk::unexplained, "a refusal without its reason, at ");
}

TEST_F(QuestStoryWalk, NoReplySaysGoodsAreMissingToAPlayerWhoHoldsThemAll)
{
    walk_notes_none(&StoryWalk::untrue_shortfalls, "a reply says goods are missing, at ");
}

TEST_F(QuestStoryWalk, AFarmThatBoughtItsSecondBoxIsNotToldToBuyIt)
{
    walk_notes_none(&StoryWalk::box_owned_told_to_buy, "a farm with its second box is told to buy it, at ");
}

TEST_F(QuestStoryWalk, TheQuestListSaysInWordsThatTheMoonHid)
{
    StoryWalk walk;
    ASSERT_EQ(run_with_probe<StoryWalkProbe>(walk), 0);
    bool told = false;
    for (const std::wstring& words : walk.lost_night_words)
        told |= words.find(L"The moon hid") != std::wstring::npos;
    EXPECT_TRUE(told) << "the list shows no words of the lost night";
}

// Only words say how the old key is found, and how many nights are left once some are kept.
TEST_F(QuestStoryWalk, TheQuestListSaysInWordsWhatIsLeftToDo)
{
    StoryWalk walk;
    ASSERT_EQ(run_with_probe<StoryWalkProbe>(walk), 0);
    ASSERT_TRUE(walk.done) << "the walk stopped before the end of the story";
    const auto says = [](const std::vector<std::wstring>& words, const wchar_t* text)
    {
        for (const std::wstring& line : words)
            if (line.find(text) != std::wstring::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(says(walk.key_hunt_words, L"until one drops the old key"))
        << "the list does not say how the key is found";
    ASSERT_EQ(walk.kept_night_words.size(), 3u);
    EXPECT_TRUE(says(walk.kept_night_words[0], L"two more nights")) << "after the first night kept";
    EXPECT_TRUE(says(walk.kept_night_words[1], L"one more night")) << "after the second night kept";
    for (int night = 0; night < 3; ++night)
        EXPECT_FALSE(says(walk.kept_night_words[night], L"three more nights"))
            << "night " << night + 1 << " kept and the list still asks for three";
}

// The orchard keeper tells of the gifts his farm gets, and his thanks say of Brookhill what the
// game does: its farm closed, its town open.
TEST_F(QuestStoryWalk, TheOrchardKeeperSaysWhatComesAndWhatIsTrue)
{
    StoryWalk walk;
    ASSERT_EQ(run_with_probe<StoryWalkProbe>(walk), 0);
    ASSERT_TRUE(walk.done) << "the walk stopped before the end of the story";
    for (const wchar_t* gift : {L"owl", L"altar", L"boost"})
        EXPECT_NE(walk.keeper_welcome.find(gift), std::wstring::npos)
            << Zest::WStringToString(gift) << " untold in: " << Zest::WStringToString(walk.keeper_welcome);
    EXPECT_FALSE(walk.brookhill_farm_open_after_feast);
    EXPECT_TRUE(walk.brookhill_town_open_after_feast);
    const std::string thanks = Zest::WStringToString(walk.keeper_thanks);
    EXPECT_NE(thanks.find("Brookhill"), std::string::npos) << thanks;
    EXPECT_NE(thanks.find("town still welcomes you"), std::string::npos) << thanks;
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
