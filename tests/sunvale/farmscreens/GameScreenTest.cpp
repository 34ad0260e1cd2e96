#include "sunvale/farmscreens/GameScreen.h"

#include "../menus/MenuFixture.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/PauseScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"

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

TEST_F(GameScreenTest, EscapeAndThePanelsMenuButtonOpenTheGameMenuWhileTheFarmStandsStill)
{
    for (const bool from_panel : {false, true})
    {
        SCOPED_TRACE(from_panel ? "the panel's menu button" : "Escape");
        if (from_panel)
            screen->stat_panel().request_menu();
        else
            key(27);
        step();
        ASSERT_NE(screen->game_menu_screen(), nullptr);
        settle();
        EXPECT_EQ(screens().top_screen(), screen->game_menu_screen());
        EXPECT_FALSE(screen->stat_panel().menu_requested()) << "the request is taken once";
        const float held = farm->time_left();
        settle();
        EXPECT_EQ(farm->time_left(), held) << "the day waits under the menu";

        key(27); // the menu closes
        settle();
        EXPECT_EQ(screen->game_menu_screen(), nullptr);
        EXPECT_EQ(screens().top_screen(), screen.get());
        EXPECT_LT(farm->time_left(), held);
    }
}

TEST_F(GameScreenTest, AGainedMedalIsRaisedAndShownAndAnUnknownNameIsDropped)
{
    const std::shared_ptr<Medal> medal = find_medal(session->user()->medals(), medal_keys().front());
    ASSERT_NE(medal, nullptr);
    const unsigned level = medal->level();
    game->push_gained_medal("no_such_medal");
    float before = farm->time_left();
    step();
    EXPECT_EQ(screen->gain_medal_screen(), nullptr);
    EXPECT_FALSE(game->has_gained_medals()) << "the unknown name is dropped";
    EXPECT_LT(farm->time_left(), before) << "and the step goes on";

    game->push_gained_medal(medal_keys().front());
    before = farm->time_left();
    step();
    ASSERT_NE(screen->gain_medal_screen(), nullptr);
    EXPECT_EQ(medal->level(), level + 1);
    EXPECT_EQ(farm->time_left(), before) << "the step stopped at the medal";
    settle();
    EXPECT_EQ(screens().top_screen(), screen->gain_medal_screen());
    key(13);
    settle();
    EXPECT_EQ(screen->gain_medal_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), screen.get());
}

TEST_F(GameScreenTest, AQueuedFarmHintOpensItsTutorialAndHoldsTheStep)
{
    ASSERT_TRUE(game->hints().queue("farm_location_1", "water"));
    const float before = farm->time_left();
    step();
    EXPECT_EQ(farm->time_left(), before) << "the hint's step does not run the day";
    settle();
    EXPECT_NE(dynamic_cast<TutorialScreen*>(screens().top_screen()), nullptr);
    EXPECT_TRUE(session->user()->tutorial_shown("water"));
}

// The farm's own gathering pays nothing (its record test shows it); the field's hint layer pays.
TEST_F(GameScreenTest, TheFieldsHintLayerPaysAGatheredProductsExperience)
{
    auto product = std::make_shared<Product>();
    product->load("p_romashka_1");
    const int before = game->experience();
    game->events().product_gathered(nullptr, product.get());
    EXPECT_EQ(game->experience(), before + product->exp());
}

} // namespace
} // namespace tavok::sunvale
