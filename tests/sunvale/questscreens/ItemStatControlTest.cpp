/*
 * These tests run ItemStatControl, the panel with the counters, the quest button and the keyboard
 * cheats, against a started game. A test changes the game or sends key codes, lets step(), draw()
 * or update() carry that to the panel, and then reads the panel's texts or the game's values. Time
 * comes from a fake clock, so particles move only when a test advances it. The clock, the capacity
 * switch and the cheat setting are reached through free functions and outlast a single test, so
 * fixture and tests put them back.
 */
#include "sunvale/questscreens/ItemStatControl.h"

#include "QuestScreensFixture.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/particles/StaticParticles.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/text/StringSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "platform/system/Clock.h"
#include "sunvale/controls/ProgressAnimSpot.h"
#include "sunvale/game/ExpLevels.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Water.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/towns/SimpleTown.h"

namespace tavok::sunvale::questscreens_test
{
namespace
{

// The panel of a started game, on a plain screen, the particles on the test's clock.
class ItemStatControlTest : public QuestScreensFixture
{
protected:
    ItemStatControlTest() : game(start_game())
    {
        platform::set_clock(&clock);
        // Set anew for each test, because the test of key 67 leaves it at 0.
        lumo::set_show_capacity(1);
        game->set_location("location_1");
        screens().push_screen(&screen);
        step();
    }
    ~ItemStatControlTest() override
    {
        // The panel goes first, while its screen and the fake clock still exist. The clock is then
        // unhooked before the member it points to is destroyed.
        panel.reset();
        platform::set_clock(nullptr);
    }

    // The configuration value "debug/@cheats_enabled", through a configuration file.
    void set_cheats(bool on)
    {
        // Each state has its own file, written anew and then loaded as the application's
        // configuration.
        const std::string app_file = (home / (on ? "cheats_on.cfg.xml" : "cheats_off.cfg.xml")).string();
        tavok::test::write_file(app_file, std::string("<root><debug cheats_enabled=\"") + (on ? "1" : "0") +
                                              "\"/></root>");
        lumo::load_configuration(
            {app_file, (home / "user.cfg.xml").string(), (home / "fallback.cfg.xml").string()});
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(lumo::cheats_enabled(), on);
    }

    // Not part of the constructor, since the moment matters: values the game has when the panel is
    // made appear without particles, later changes bring them. Tests that need a starting amount
    // set it before this call.
    ItemStatControl& make_panel()
    {
        panel = std::make_unique<ItemStatControl>(&screen.control(), game);
        return *panel;
    }
    void draw()
    {
        Zest::Graphics graphics(&frame);
        app.screen_system().widget_root().DrawWidgetsTo(&graphics);
    }

    platform::FakeClock clock{1000};
    Game* game;
    // Declared before the panel, which is built on this screen's control.
    lumo::BasicScreen screen{app.screen_system(), ""};
    std::unique_ptr<ItemStatControl> panel;
};

TEST_F(ItemStatControlTest, CountersStartWithoutParticlesAndChangesShowThemOnTheClock)
{
    game->set_money(1234567);
    game->next_day();
    ItemStatControl& stat = make_panel();
    EXPECT_EQ(stat.money_counter().text(), L"1,234,567");
    EXPECT_EQ(stat.day_shown(), L"1") << "day 1 before the first day is over";
    // The amount before the slash is left open; the check covers the capacity after it.
    const std::wstring water = stat.water_counter().text();
    EXPECT_EQ(water.substr(water.find(L'/')), L"/0") << "no farm: no capacity";
    EXPECT_EQ(stat.particles().effects().count(), 0);

    game->add_money(1);
    draw();
    EXPECT_EQ(stat.money_counter().text(), L"1,234,568");
    EXPECT_EQ(stat.particles().effects().count(), 1) << "the money's effect at its counter";
    // Ten more days on top of the first make 11. The effect count stays at 1 because the day adds
    // none and the money's effect cannot end while the clock stands still.
    for (int i = 0; i < 10; ++i)
        game->next_day();
    draw();
    EXPECT_EQ(stat.day_shown(), L"11");
    EXPECT_EQ(stat.particles().effects().count(), 1) << "the day has no effect";
    // Self-timed particles advance only as far as the clock does.
    clock.advance_ms(50);
    draw();
    EXPECT_EQ(stat.particles().effects().count(), 0) << "an effect without settings ends at its first step";
}

TEST_F(ItemStatControlTest, CSwitchesTheCapacityAndTheQuestButtonBlinksWhileThereIsNews)
{
    ItemStatControl& stat = make_panel();
    // Key code 67 is C. It turns the capacity display from 1, set by the fixture, to 0.
    key(67);
    step();
    EXPECT_EQ(lumo::show_capacity(), 0);
    game->quests_info().set_changed(true);
    std::vector<std::wstring> labels;
    // Six updates of 0.1 seconds: the label flips once 0.2 seconds have gathered, so at 0.2, 0.4
    // and 0.6, giving q, w w, q q, w.
    for (int i = 0; i < 6; ++i)
    {
        stat.update(0.1f);
        labels.push_back(stat.quest_label());
    }
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"q", L"w", L"w", L"q", L"q", L"w"}));
    // The series ended on "w", so this shows that the label returns to "q" with the next update
    // instead of finishing its blink.
    game->quests_info().set_changed(false);
    stat.update(0.1f);
    EXPECT_EQ(stat.quest_label(), L"q");
}

TEST_F(ItemStatControlTest, CheatKeysNeedTheDebugSetting)
{
    ItemStatControl& stat = make_panel();
    game->set_money(50);
    const int experience = game->experience();
    // The same codes act in the tests that turn cheats on. Here the setting is off, so money and
    // experience must stay put.
    for (int code : {69, 77, 90, 82})
        key(code);
    step();
    EXPECT_EQ(game->money(), 50);
    EXPECT_EQ(game->experience(), experience);
    EXPECT_FALSE(stat.menu_requested());
}

TEST_F(ItemStatControlTest, TheResetCheatTakesHoldersAndTheirStepsTogether)
{
    ItemStatControl& stat = make_panel();
    SimpleTown& town = *game->town("location_1");
    auto quest = std::make_shared<lumo::quests::Quest>(&town.quests(), "q");
    auto sub_quest = std::make_shared<lumo::quests::SubQuest>(quest.get(), "s");
    // The holder has to be set before the manager hears of the step, since the manager files the
    // step under its holder.
    sub_quest->set_holder("mayor");
    quest->add_sub_quest(sub_quest);
    town.quests().add(quest);
    town.quests().set_active_group("spring");
    town.quest_manager().on_sub_quest_enabled(sub_quest.get());
    // Makes sure there is something to reset; otherwise the empty results below would prove
    // nothing.
    ASSERT_EQ(town.quest_manager().active_holders().size(), 1u);
    set_cheats(true);
    key(82);
    step();
    // Turned off before the checks, as the setting would otherwise carry over into tests that
    // expect it off.
    set_cheats(false);
    EXPECT_EQ(town.quests().active_group(), "");
    EXPECT_TRUE(town.quest_manager().active_holders().empty());
    // Holders and their steps are asked for separately, so both must be emptied together. If just
    // the holders went, "mayor" would still lead to the old step.
    QuestManager::SubQuestSet steps;
    EXPECT_FALSE(town.quest_manager().sub_quests_of("mayor", steps))
        << "no step left under a holder that went";
    EXPECT_FALSE(stat.menu_requested());
}

TEST_F(ItemStatControlTest, WithCheatsOnTheKeysGiveExperienceAndMoney)
{
    make_panel();
    game->set_money(50);
    const int experience = game->experience();
    set_cheats(true);
    key(69);
    key(77);
    step();
    // Keys 69 and 77 together add 100 to the money, 50 to 150, and 100 to the experience.
    EXPECT_EQ(game->money(), 150);
    EXPECT_EQ(game->experience(), experience + 100);
    // Sent after the checks above, because this key takes the money down to 0 and would hide the
    // gain.
    key(90);
    step();
    set_cheats(false);
    EXPECT_EQ(game->money(), 0);
}

TEST(ItemStatExperience, TheBarFillsBetweenTheLevelsThresholdsAndEqualOnesDoNotDivideByZero)
{
    struct Case
    {
        std::vector<int> thresholds;
        int level;
        int experience;
        float fraction;
    };
    // Level 1 runs from the first threshold to the second: 150 between 100 and 200 is (150 - 100)
    // / 100 = 0.5. Values outside are clamped, 50 to 0 and 900 to 1. With both thresholds at 100
    // there is no width to divide by: 100 counts as full, 99 as empty.
    const Case cases[] = {
        {{100, 200}, 1, 150, 0.5f}, {{100, 200}, 1, 200, 1.0f}, {{100, 200}, 1, 50, 0.0f},
        {{100, 100}, 1, 100, 1.0f}, {{100, 100}, 1, 99, 0.0f},  {{100, 200}, 1, 900, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.experience);
        EXPECT_FLOAT_EQ(experience_fraction(ExpLevels(c.thresholds), c.level, c.experience), c.fraction);
    }
}

TEST_F(ItemStatControlTest, TheQuestButtonOpensTheQuestScreenAndMarksItsHint)
{
    ItemStatControl& stat = make_panel();
    // Raised so that the last check can see that opening the quest screen takes the news as read.
    game->quests_info().set_changed(true);
    stat.open_quests();
    step();
    ASSERT_NE(stat.quest_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), stat.quest_screen());
    EXPECT_TRUE(session->user()->tutorial_shown("quest_button_tt"));
    EXPECT_FALSE(game->quests_info().is_changed());
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
