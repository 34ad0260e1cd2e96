// The town screen with the town's statistics panel.
#include "sunvale/story/TownScreen.h"

#include "StoryFixture.h"
#include "lumo/screens/ScreenControl.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/towns/SimpleTown.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::story_test
{
namespace
{

class TownScreenTest : public StoryFixture
{
protected:
    // The map with a town without quests entered, nothing over the town.
    TownScreen& enter_town()
    {
        game->set_intro_shown(true);
        game->open_location("location_2");
        game->set_mark("location_2_comix");
        game->set_mark("all_quests_done");
        game->clear_new_location_opened();
        open_map();
        map->on_town_click("location_2");
        settle();
        TownScreen* town = map->town_screen();
        EXPECT_NE(town, nullptr);
        EXPECT_EQ(screens().top_screen(), town);
        return *town;
    }
    ItemStatControl* panel(const TownScreen& town)
    {
        return dynamic_cast<ItemStatControl*>(town.town().stat_control());
    }
};

TEST_F(TownScreenTest, ThePanelStandsOverTheTownAndItsMenuButtonOpensTheGameMenuOnce)
{
    TownScreen& town = enter_town();
    ASSERT_FALSE(HasFailure());
    ItemStatControl* stat = panel(town);
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->parent(), &town.control());

    stat->request_menu();
    settle();
    ASSERT_NE(town.game_menu_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), town.game_menu_screen());
    EXPECT_FALSE(town.town().is_finished());
    EXPECT_FALSE(stat->menu_requested()) << "the press is taken once";

    escape();
    EXPECT_EQ(screens().top_screen(), &town);
    EXPECT_EQ(town.game_menu_screen(), nullptr);
    ASSERT_NE(panel(town), nullptr) << "a fresh panel over the holders";
    EXPECT_EQ(panel(town)->parent(), &town.control());
    settle();
    EXPECT_EQ(screens().top_screen(), &town) << "no second menu";
}

TEST_F(TownScreenTest, LeavingForTheMapTakesThePanelAway)
{
    TownScreen& town = enter_town();
    ASSERT_FALSE(HasFailure());
    SimpleTown& simple = town.town();
    ASSERT_NE(simple.stat_control(), nullptr);
    town.to_global_map();
    settle();
    EXPECT_EQ(simple.stat_control(), nullptr);
    EXPECT_EQ(screens().top_screen(), map.get());
}

} // namespace
} // namespace tavok::sunvale::story_test
