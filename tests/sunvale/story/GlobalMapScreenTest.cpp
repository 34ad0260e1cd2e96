/*
 * Apart from the first test, which only raises a medal, the tests play the global map through
 * intro, town visits, the game menu, a reopened save, gained medals and a won game. They prepare
 * the game's marks and flags, push the map with open_map, then look at which screen is on top and
 * which screens the map still holds. Handlers such as on_town_click are called directly instead of
 * clicking, and their effect is checked after further steps have run. A mark that should keep an
 * opening screen away has to be set before open_map, because that call already settles the map.
 */
#include "StoryFixture.h"
#include "lumo/buttons/ImagePushButton.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/gamemenu/ComicsScreen.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/menus/HighScoresScreen.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/story/TownScreen.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::story_test
{
namespace
{

using GlobalMapTest = StoryFixture;

TEST_F(GlobalMapTest, TheGameCompleteMedalRisesByTheTablePlaceAndAMissedTableIsNoTopThree)
{
    struct Case
    {
        unsigned level;
        int place;
        unsigned expected;
    };
    // Places count from 0: place 0 lifts the medal to 3 and place 2 to 2, while place 3 and -1
    // both give 1. The row {3, 0, 3} starts where it should end, so 3 > 3 is false and
    // raise_game_complete has to return false.
    const Case cases[] = {
        {0, 0, 3}, {0, 2, 2}, {0, 3, 1}, {0, -1, 1}, // off the table: not the second level
        {1, 1, 2}, {3, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", place " + std::to_string(c.place));
        const std::shared_ptr<Medal> complete = medal("game_complete");
        ASSERT_TRUE(complete);
        // Brings the medal to the row's starting level one rise at a time; a row that starts at 0
        // breaks out before the first rise. Levels only go up here, so the medal must not already
        // be past c.level.
        while (complete->level() > 0 || complete->can_rise())
        {
            if (complete->level() == c.level)
                break;
            complete->raise_level();
        }
        ASSERT_EQ(complete->level(), c.level);
        EXPECT_EQ(GlobalMapScreen::raise_game_complete(*complete, c.place), c.expected > c.level);
        EXPECT_EQ(complete->level(), c.expected);
        // The next row needs a medal that starts low again. The first row leaves level 3 and the
        // second wants 0, which raise_level cannot reach, so without a new player the check of the
        // starting level would stop the test.
        start_player("Ann");
        game = new_game();
    }
}

TEST_F(GlobalMapTest, ANewGameShowsTheIntroOnceAndOpensOnlyTheOpenTowns)
{
    open_map();
    ASSERT_NE(map->comics_screen(), nullptr);
    EXPECT_EQ(map->comics_screen()->comics_name(), "first_comics");
    EXPECT_EQ(screens().top_screen(), map->comics_screen());
    EXPECT_TRUE(game->intro_shown());
    // No town has been clicked yet, so it is the intro that leaves this mark, and the first town's
    // comic counts as seen.
    EXPECT_TRUE(game->has_mark("location_1_comix"));

    escape();
    EXPECT_EQ(screens().top_screen(), map.get());
    EXPECT_EQ(map->comics_screen(), nullptr) << "released once the map is on top again";
    EXPECT_TRUE(session->user()->tutorial_shown("first_town"));
    ASSERT_EQ(map->towns().size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(map->towns()[i]->button->is_enabled(), i == 0);
        EXPECT_FALSE(map->farms()[i]->button->is_enabled()) << "farm buttons only show";
    }
}

TEST_F(GlobalMapTest, ATownClickOpensItsTownAndItsComicOnTheFirstVisitOnly)
{
    // Without this the intro comic would open over the map first, as it does in a new game.
    game->set_intro_shown(true);
    game->open_location("location_2");
    open_map();
    map->on_town_click("location_2");
    settle();
    ASSERT_NE(map->town_screen(), nullptr);
    EXPECT_EQ(game->location(), "location_2");
    EXPECT_TRUE(game->location_state().in_town);
    ASSERT_NE(map->comics_screen(), nullptr);
    EXPECT_TRUE(game->has_mark("location_2_comix"));
    EXPECT_TRUE(screens().contains_screen(map->comics_screen())) << "the comic over the town";
    // A town without quests also says that every quest is done; both close on Escape.
    escape();
    escape();
    EXPECT_EQ(screens().top_screen(), map->town_screen());

    map->town_screen()->to_global_map();
    settle();
    EXPECT_EQ(screens().top_screen(), map.get());
    EXPECT_EQ(map->town_screen(), nullptr);
    EXPECT_FALSE(game->location_state().in_town);
    // The first visit left the mark location_2_comix, so this click leads straight to the town.
    // With the town itself on top, the check below also rules out a second message about finished
    // quests.
    map->on_town_click("location_2");
    settle();
    EXPECT_EQ(screens().top_screen(), map->town_screen()) << "no second comic";
}

TEST_F(GlobalMapTest, EscapeOpensTheMenuAndItsExitUnwindsTownAndMapToTheMainMenu)
{
    game->hints().set_enabled(false); // the town's first hint would cover it
    game->set_intro_shown(true);
    // The two marks stand for a comic and a message already seen. Either could lie over the town
    // once it is entered, and the later check that wants the town on top would then fail.
    game->set_mark("location_1_comix");
    game->set_mark("all_quests_done");
    game->clear_new_location_opened();
    open_map();
    escape();
    ASSERT_NE(map->menu_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), map->menu_screen());
    // The direct call reaches the map even though the menu lies over it, so the refusal has to
    // come from the map's side and not from the menu taking the mouse.
    map->on_town_click("location_1");
    settle();
    EXPECT_EQ(map->town_screen(), nullptr) << "no town opens under the menu";

    escape();
    map->on_town_click("location_1");
    settle();
    ASSERT_NE(map->town_screen(), nullptr);
    ASSERT_EQ(screens().top_screen(), map->town_screen());
    escape(); // the town asks for the menu at its next step
    auto* menu = dynamic_cast<GameMenuScreen*>(screens().top_screen());
    ASSERT_NE(menu, nullptr);
    // The second press arrives before any step has run, as a quick double click would send it. The
    // unwinding must still stop at the main menu; one pop too many would take that away as well.
    menu->on_exit();
    menu->on_exit();
    settle();
    EXPECT_EQ(screens().top_screen(), &main_menu);
    EXPECT_TRUE(session->quit_to_menu());
}

TEST_F(GlobalMapTest, AGameSavedOnTheFarmReopensMapTownFarmShopAndFarm)
{
    game->hints().set_enabled(false); // the town's first hint would cover it
    game->set_intro_shown(true);
    game->set_mark("all_quests_done");
    game->clear_new_location_opened();
    // The saved state is built by hand, location first, then town, then farm, and all of it before
    // the map exists. The map has to read it on opening and put up the whole chain of screens
    // without a click.
    game->set_location("location_1");
    game->enter_town();
    game->enter_farm();
    open_map();
    ASSERT_NE(map->town_screen(), nullptr);
    ASSERT_NE(map->game_screen(), nullptr);
    // The farm shop must already lie between the town and the day's screen, since it is what the
    // player comes back to when the day closes.
    ASSERT_NE(map->town_screen()->farm_shop_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), map->game_screen());

    // The day's screen closes: the farm shop is on top again, then the town drops the farm.
    screens().pop_screen();
    settle();
    EXPECT_EQ(screens().top_screen(), map->town_screen()->farm_shop_screen());
    escape();
    EXPECT_EQ(screens().top_screen(), map->town_screen());
    EXPECT_EQ(map->town_screen()->farm_shop_screen(), nullptr);
}

TEST_F(GlobalMapTest, AQueuedMedalShowsOverTheMapButNotOverAMapThatIsLeaving)
{
    game->set_intro_shown(true);
    open_map();
    game->push_gained_medal("no_such_medal");
    game->push_gained_medal("bug_kill");
    step();
    ASSERT_NE(map->medal_screen(), nullptr) << "a missing name is skipped for the next";
    EXPECT_EQ(map->medal_screen()->medal().name(), "bug_kill");
    EXPECT_EQ(medal("bug_kill")->level(), 1u);
    screens().pop_screen();
    settle();
    ASSERT_EQ(screens().top_screen(), map.get());

    // A medal waits in the queue while the session already asks to quit. A medal screen pushed now
    // would lie over a map that is about to go and keep the main menu from coming back on top.
    game->push_gained_medal("trade_medal");
    session->set_quit_to_menu(true);
    map->on_enter(); // the map pops itself, then a step runs before the pop is carried out
    map->on_calculate();
    EXPECT_EQ(map->medal_screen(), nullptr);
    settle();
    EXPECT_EQ(screens().top_screen(), &main_menu);
}

TEST_F(GlobalMapTest, AWonGameEntersTheScoreOnceQueuesItsMedalsAndPlaysTheEnding)
{
    game->set_intro_shown(true);
    game->set_mark("win");
    game->set_mark("win_var_1");
    open_map();
    EXPECT_TRUE(game->has_mark("highscored"));
    ASSERT_NE(map->high_scores_screen(), nullptr);
    EXPECT_GE(medal("game_complete")->level(), 1u);
    // The order matters: it is the order in which the loop further down expects the medals on
    // screen. The level of game_complete has already risen here, while that of game_win is checked
    // only after its screen has closed.
    EXPECT_EQ(game->gained_medals(), (std::list<std::string>{"game_complete", "game_win"}));
    // The ending comic comes over the table at once; the medals wait for the map.
    ASSERT_NE(map->comics_screen(), nullptr);
    EXPECT_EQ(map->comics_screen()->comics_name(), "win_var_1_comics");
    EXPECT_EQ(screens().top_screen(), map->comics_screen());
    EXPECT_TRUE(game->has_mark("win_var_1_comics"));
    escape();
    EXPECT_EQ(screens().top_screen(), map->high_scores_screen());
    escape();
    ASSERT_NE(map->message_screen(), nullptr) << "the end message after the table";
    EXPECT_EQ(screens().top_screen(), map->message_screen());
    escape();
    for (const char* name : {"game_complete", "game_win"})
    {
        SCOPED_TRACE(name);
        ASSERT_NE(map->medal_screen(), nullptr);
        EXPECT_EQ(map->medal_screen()->medal().name(), name);
        EXPECT_EQ(screens().top_screen(), map->medal_screen());
        escape();
    }
    EXPECT_EQ(medal("game_win")->level(), 1u);
    EXPECT_EQ(screens().top_screen(), map.get());
    // Fails only if the mark and a table screen are both there, so a second table put up after the
    // medals would be noticed.
    EXPECT_FALSE(game->has_mark("highscored") && map->high_scores_screen());
    EXPECT_FALSE(game->has_gained_medals());
}

TEST_F(GlobalMapTest, TheFinalScoreCountsTheGoldAndTheCrystalsOfTheWholeGame)
{
    game->set_intro_shown(true);
    game->add_money(250);
    // Read before the move to location_5, so it holds only what was earned up to then.
    const int gold_earned = game->gold_earned();
    // The game is won where the keeper pays in crystals, and the map enters the score from there.
    game->set_location("location_5");
    game->set_money(80); // the keeper's gift: given, not earned
    game->add_money(90);
    game->set_mark("win");
    game->set_mark("win_var_1");
    open_map();
    ASSERT_NE(map->high_scores_screen(), nullptr);
    // The gift of 80 stays out of the score: the result is the earlier gold plus 90, not plus 170.
    EXPECT_EQ(map->high_scores_screen()->result().money, gold_earned + 90);
}

} // namespace
} // namespace tavok::sunvale::story_test
