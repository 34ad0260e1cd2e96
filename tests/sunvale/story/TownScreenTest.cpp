// The town screen with the town's statistics panel.
#include "sunvale/story/TownScreen.h"

#include "StoryFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/towns/SimpleTown.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tavok::sunvale::story_test
{
namespace
{

// Adds two ways into a town to the story fixture. enter_town uses location_2 with the screens that
// could cover it marked as seen; enter_test_town first writes a town and its farm as files.
// Message boxes go to a recording fake, so a test can read what a failed farm load reports.
class TownScreenTest : public StoryFixture
{
protected:
    TownScreenTest() { platform::set_message_box(&boxes); }
    // The member boxes is destroyed before the StoryFixture destructor pops the screens and runs a
    // step. Taking the pointer back here keeps that teardown from reaching a dead object.
    ~TownScreenTest() override { platform::set_message_box(nullptr); }

    // The map with a town without quests entered, nothing over the town.
    TownScreen& enter_town()
    {
        // Set before open_map, because the map acts on the state as soon as it opens. Otherwise
        // the intro would cover the map, and the comic and the message about finished quests would
        // cover the town.
        game->set_intro_shown(true);
        game->open_location("location_2");
        game->set_mark("location_2_comix");
        game->set_mark("all_quests_done");
        game->clear_new_location_opened();
        open_map();
        map->on_town_click("location_2");
        settle();
        TownScreen* town = map->town_screen();
        // ASSERT macros need a function that returns void, so this helper can only record a
        // failure. The tests stop themselves with ASSERT_FALSE(HasFailure()) right after the call.
        EXPECT_NE(town, nullptr);
        EXPECT_EQ(screens().top_screen(), town);
        return *town;
    }
    // A town of the test whose farm has the data given, its to-farm button enabled, entered
    // from the map; message boxes are recorded.
    TownScreen* enter_test_town(const std::string& farm_xml)
    {
        game->set_intro_shown(true);
        game->hints().set_enabled(false);
        // The quest file comes first because it yields the unique name that the farm file, the
        // comic mark and the click all share.
        const std::string name = town_with_quests("<quests/>");
        farm_file = "xml/locations/" + name + ".xml";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the map opens. Adding its path to written makes the fixture delete it afterwards.
        std::ofstream(farm_file) << farm_xml;
        written.push_back(farm_file);
        game->set_mark(name + "_comix");
        game->set_mark("all_quests_done");
        game->allow_global_map(name);
        game->clear_new_location_opened();
        open_map();
        map->on_town_click(name);
        settle();
        return map->town_screen();
    }
    // Looks the panel up anew at each call and gives null both when the town has no stat control
    // and when the control is of another type. Do not keep the pointer across a closed menu, as
    // the town has a fresh panel after that.
    ItemStatControl* panel(const TownScreen& town)
    {
        return dynamic_cast<ItemStatControl*>(town.town().stat_control());
    }

    platform::FakeMessageBox boxes;
    std::string farm_file;
};

TEST_F(TownScreenTest, ThePanelStandsOverTheTownAndItsMenuButtonOpensTheGameMenuOnce)
{
    TownScreen& town = enter_town();
    ASSERT_FALSE(HasFailure());
    ItemStatControl* stat = panel(town);
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->parent(), &town.control());

    // This only leaves a request, which the town picks up while the steps run. The request must
    // read false afterwards, or a later step could open the menu again.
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
    // More steps give a request that was left over the time to show itself as a second menu.
    settle();
    EXPECT_EQ(screens().top_screen(), &town) << "no second menu";
}

TEST_F(TownScreenTest, LeavingForTheMapTakesThePanelAway)
{
    TownScreen& town = enter_town();
    ASSERT_FALSE(HasFailure());
    SimpleTown& simple = town.town();
    // Checked first, since the null check after leaving would prove nothing if no panel had ever
    // been there.
    ASSERT_NE(simple.stat_control(), nullptr);
    town.to_global_map();
    settle();
    EXPECT_EQ(simple.stat_control(), nullptr);
    EXPECT_EQ(screens().top_screen(), map.get());
}

TEST_F(TownScreenTest, TheFarmShopShowsTheStoryMarkAndItsPanelOpensTheSkills)
{
    // The two entries differ in index and position, so the checks below can tell them apart:
    // shop_well is entry 1 at (200, 150), while falling back to first_vegetation would give 0 and
    // (0, 0).
    TownScreen* town =
        enter_test_town("<farm time=\"60\"><marks_obstacle>"
                        "<entry mark=\"first_vegetation\" position=\"0 0\" dimensions=\"0 0\" image=\"a\"/>"
                        "<entry mark=\"shop_well\" position=\"200 150\" dimensions=\"40 20\" image=\"a\"/>"
                        "</marks_obstacle></farm>");
    ASSERT_NE(town, nullptr);
    game->set_mark("shop_well"); // set in town: the shop shows it from its first frame
    town->on_to_farm_click();
    settle();
    ShopScreenFarm* shop = town->farm_shop_screen();
    ASSERT_NE(shop, nullptr) << (boxes.shown.empty() ? std::string() : boxes.shown[0].text);
    ASSERT_EQ(screens().top_screen(), shop);

    const MarksObstacleObject& marks = game->current_farm()->marks_obstacle();
    ASSERT_EQ(marks.current(), 1) << "the signpost of the \"shop_well\" mark";
    EXPECT_EQ(marks.current_position(), (math::Point2<int>{200, 150}));

    // The skills open from the panel inside the shop, so Escape has to lead back to the shop and
    // not to the town.
    shop->stat_panel().open_level_up();
    settle();
    auto* view = dynamic_cast<LevelUpScreen*>(screens().top_screen());
    ASSERT_NE(view, nullptr) << "the panel's view button opens the skills";
    escape();
    EXPECT_EQ(screens().top_screen(), shop);
}

TEST_F(TownScreenTest, AFarmWhoseDataIsBadKeepsThePlayerInTownAndNamesTheFile)
{
    // Compared with the farm in the test above, min_time stands in place of time and the entry has
    // no image. The town must open all the same; the trouble comes up only with the click that
    // leads to the farm.
    TownScreen* town = enter_test_town("<farm min_time=\"60\"><marks_obstacle>"
                                       "<entry mark=\"m\" position=\"1 2\" dimensions=\"3 4\"/>"
                                       "</marks_obstacle></farm>");
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(screens().top_screen(), town);

    town->on_to_farm_click();
    settle();
    EXPECT_EQ(screens().top_screen(), town);
    EXPECT_EQ(town->farm_shop_screen(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(farm_file), std::string::npos) << boxes.shown[0].text;
    // No half-built farm may stay under the location, where a later find_farm would pick it up.
    EXPECT_EQ(game->find_farm(game->location()), nullptr);
}

// Three medals won at one farm day's end, as the day's end counts them: back from the farm, the
// farm shop shows them one after another, and each is one level up in the player's profile.
TEST_F(TownScreenTest, MedalsWonAtOneDaysEndShowOneAfterAnotherEachRaisedInTheProfile)
{
    TownScreen* town = enter_test_town("<farm time=\"60\"/>");
    ASSERT_NE(town, nullptr);
    const struct
    {
        const char* key;
        const char* value_key;
    } won[] = {
        {"bug_kill", "bugs_kill"}, {"gather_product", "products_count"}, {"fast_reaction", "fast_moves"}};
    for (const auto& kind : won)
    {
        // Sets the medal's first threshold to 1, so the single add() that follows is enough to win
        // it.
        lumo::test::SkinWorld::put(*common,
                                   std::string("root/trophy_room_screen/medals/") + kind.key + "/level_0",
                                   kind.value_key, "1");
        dynamic_cast<CountingMedal&>(*medal(kind.key)).add();
    }
    game->set_mark("first_vegetation"); // the day may start
    town->on_to_farm_click();
    settle();
    ASSERT_NE(town->farm_shop_screen(), nullptr);
    town->farm_shop_screen()->press_start_day();
    settle();
    ASSERT_NE(map->game_screen(), nullptr);
    ASSERT_EQ(screens().top_screen(), map->game_screen());

    // Ends the day at once instead of letting its time run out. By the time ContinueDayScreen is
    // on top, the medals must be in the queue.
    game->current_farm()->finish_day_time();
    settle();
    ASSERT_NE(dynamic_cast<ContinueDayScreen*>(screens().top_screen()), nullptr);
    // A copy, because the queue is emptied while the medals are shown. It also serves as the
    // expected order, so the test does not depend on the order in which the day's end goes through
    // the kinds.
    const std::list<std::string> queued = game->gained_medals();
    ASSERT_EQ(queued.size(), 3u) << "the day's end won three";
    key(platform::msg::VK_RETURN); // the player leaves the farm
    settle();
    std::list<std::string> shown;
    // Ends at the first top screen that is not a medal. The size check breaks off after a fourth
    // name when three were queued, so a medal that keeps coming back fails the comparison instead
    // of hanging the test.
    while (const auto* medal_screen = dynamic_cast<const GainMedalScreen*>(screens().top_screen()))
    {
        shown.push_back(medal_screen->medal().name());
        escape();
        if (shown.size() > queued.size())
            break;
    }
    EXPECT_EQ(shown, queued) << "one after another, none left for later";
    ASSERT_NE(town->farm_shop_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), town->farm_shop_screen());
    EXPECT_FALSE(game->has_gained_medals());
    // Exactly 1 is wanted: a medal raised once when won and again when shown would stand at 2.
    for (const auto& kind : won)
        EXPECT_EQ(medal(kind.key)->level(), 1u) << kind.key;
}

} // namespace
} // namespace tavok::sunvale::story_test
