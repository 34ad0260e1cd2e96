#include "sunvale/farmscreens/GameScreen.h"

#include "../menus/MenuFixture.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/PauseScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Water.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// Counts the days' ends the game reports.
class DayEndCounter : public GameEventsListener
{
public:
    void on_day_end() override { ++ends; }
    int ends = 0;
};

// A new game's first farm day on the game screen, as the farm's road opens it.
class GameScreenTest : public menu_test::MenuFixture
{
protected:
    GameScreenTest()
    {
        menu_test::FontShelf::add(static_cast<lumo::ResourceManager&>(*app.resourceManager),
                                  "root/button/normal/font");
        start_player("Ann");
        game = new_game();
        game->set_session(session.get());
        game->set_location("location_1");
        farm = game->enter_farm().get();
        farm->prepare_day();
        screen = std::make_unique<GameScreen>(*session);
        screens().push_screen(screen.get());
        settle();
    }
    ~GameScreenTest() override
    {
        screens().pop_all_screens();
        step();
        screen.reset();
    }

    Game* game = nullptr;
    Farm* farm = nullptr;
    std::unique_ptr<GameScreen> screen;
};

TEST_F(GameScreenTest, TheDayRunsOnTheFixedStepAndItsEndShowsContinueDayOnce)
{
    ASSERT_EQ(screens().top_screen(), screen.get());
    ASSERT_NE(farm->field_control(), nullptr) << "the farm built its view on the screen";
    const float before = farm->time_left();
    step();
    EXPECT_LT(farm->time_left(), before) << "one simulation step per engine step";

    DayEndCounter counter;
    game->events().add_listener(&counter);
    farm->finish_day_time();
    step();
    EXPECT_TRUE(screen->day_over_handled());
    ASSERT_NE(screen->continue_day_screen(), nullptr);
    const ContinueDayScreen* shown = screen->continue_day_screen();
    settle();
    EXPECT_EQ(dynamic_cast<ContinueDayScreen*>(screens().top_screen()), shown);
    EXPECT_EQ(screen->continue_day_screen(), shown);
    EXPECT_EQ(counter.ends, 1) << "the day ends once";
    game->events().remove_listener(&counter);

    key(13); // Enter leaves the farm: both screens close
    settle();
    EXPECT_FALSE(game->location_state().on_farm);
    EXPECT_TRUE(screens().is_empty());
}

TEST_F(GameScreenTest, SpacePausesTheDayUntilSpaceAgain)
{
    key(32);
    step();
    ASSERT_NE(screen->pause_screen(), nullptr);
    settle();
    EXPECT_EQ(dynamic_cast<PauseScreen*>(screens().top_screen()), screen->pause_screen());
    const float paused = farm->time_left();
    settle();
    EXPECT_EQ(farm->time_left(), paused);

    key(32);
    settle();
    EXPECT_FALSE(app.pause_requested());
    EXPECT_EQ(screen->pause_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), screen.get());
    EXPECT_LT(farm->time_left(), paused);
}

TEST_F(GameScreenTest, TheNoWaterSignStandsWhileThePlayerHasNoWater)
{
    game->remove_item(std::make_shared<Water>().get(), 1000);
    game->purge_inventories();
    step();
    ASSERT_NE(screen->no_water_sign(), nullptr);
    game->add_item(std::make_shared<Water>());
    step();
    EXPECT_EQ(screen->no_water_sign(), nullptr);
}

TEST_F(GameScreenTest, TheDebugSaveNeedsTheDeveloperSettingAndStaysInTheUsersFolder)
{
    EXPECT_FALSE(GameScreen::send_debug_save(*game, *screen)) << "off by default";
    EXPECT_FALSE(std::filesystem::exists(GameScreen::debug_save_path()));
    const std::string data = folders.app_data;
    EXPECT_EQ(GameScreen::debug_save_path().rfind(data, 0), 0u) << GameScreen::debug_save_path();
    EXPECT_EQ(GameScreen::debug_screenshot_path().rfind(data, 0), 0u);
}

} // namespace
} // namespace tavok::sunvale
