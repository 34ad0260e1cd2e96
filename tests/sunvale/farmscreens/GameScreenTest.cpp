/*
 * Plays the farm day's screen through the application, with keys, clicks and steps, and checks
 * when the day runs and when it waits. The fixture sets up the player, the game, the location and
 * the farm's day before it builds GameScreen and pushes it. Many tests share one path: set off an
 * event, step once so that the screen reacts, look at the sub-screen it made, then settle and
 * compare farm->time_left() with an earlier reading. An equal time means that the day stood still,
 * a smaller one that it ran.
 */
#include "sunvale/farmscreens/GameScreen.h"

#include "../game/GameFixture.h"
#include "../menus/MenuFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/farm/EffectsObject.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/PauseScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/LevelUpControl.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/powerups/FarmPowerUps.h"
#include "sunvale/powerups/PowerUpBase.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/towns/SimpleTown.h"
#include "zest/display/DDInterface.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/StringUtil.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavok::sunvale
{
namespace
{

// Counts the days' ends the game reports.
class DayEndCounter : public GameEventsListener
{
public:
    // The events hold this listener by its address, so a test must remove it there before it goes
    // out of scope.
    void on_day_end() override { ++ends; }
    int ends = 0;
};

// A new game's first farm day on the game screen, as the farm's road opens it.
class GameScreenTest : public menu_test::MenuFixture
{
protected:
    GameScreenTest()
    {
        // The order matters: the font is in place before a screen can ask for it, and the session
        // has its game, location and prepared day before GameScreen is built on it.
        menu_test::FontShelf::add(static_cast<lumo::ResourceManager&>(*app.resourceManager),
                                  "root/button/normal/font");
        start_player("Ann");
        game = new_game();
        game->set_session(session.get());
        game->set_location("location_1");
        // Only the bare address is kept from the smart pointer, so this member does not keep the
        // farm alive; its owner must.
        farm = game->enter_farm().get();
        farm->prepare_day();
        screen = std::make_unique<GameScreen>(*session);
        screens().push_screen(screen.get());
        settle();
    }
    ~GameScreenTest() override
    {
        // push_screen was given a bare pointer, so the screen is taken off the stack and one step
        // is run before it is destroyed. The other way round, the stack would point to a dead
        // screen.
        screens().pop_all_screens();
        step();
        screen.reset();
    }

    void move(int x, int y)
    {
        // Goes in as a window message with the point packed into one parameter, the way the
        // platform reports the mouse, so the cursor is chosen as it would be for a player.
        app.screen_system().input(platform::msg::WM_MOUSEMOVE, 0, menu_test::point(x, y));
    }

    // Level 1 of the farm's altar: it stands at (400, 300), wakes up at once and stays awake;
    // its pictures are two 20 x 30 frames drawn 10 above, clear in the first column of each.
    PowerUpBase& buy_altar()
    {
        const std::string node = "root/shop/location_1/altar";
        const std::string level = node + "/levels/level_1";
        const auto put_common = [this](const std::string& set, const char* key, const char* value)
        { lumo::test::SkinWorld::put(*common, set, key, value); };
        // The y of 300 and the image offset of -10 set below put the top of the picture at 290.
        put_common(node, "position", "400; 300");
        put_common(node, "dimensions", "20; 10");
        put_common(node + "/levels", "count", "1");
        // With no standing time the altar wakes on the first step, and an active time of 1000
        // outlasts the steps that the test runs.
        for (const char* key : {"min_stand_time", "max_stand_time"})
            put_common(level, key, "0");
        for (const char* key : {"min_active_time", "max_active_time"})
            put_common(level, key, "1000");
        for (const char* state : {"stand", "active", "action"})
            put_common(level + "/animations/" + state, "image_offset", "0; -10");
        // The strip is 40 wide and has two columns of frames, so a frame is 20 wide, and x % 20 ==
        // 0 clears columns 0 and 20, the first of each frame. It is kept in a member because
        // set_image gets a bare pointer, which has to stay valid after this function returns.
        altar_strip = std::make_shared<Zest::MemoryImage>();
        altar_strip->Create(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                altar_strip->GetBits()[y * 40 + x] = x % 20 == 0 ? 0u : 0xFF40A040u;
        altar_strip->mNumCols = 2;
        PowerUpBase& altar = *farm_power_up(*farm, Farm::altar_slot);
        // Whatever animation path the altar asks for, it gets the same strip, so no picture files
        // are needed. The path still decides one thing: a spot for "/action" plays once, the
        // others loop.
        altar.set_animation_source(
            [this](const std::string& path)
            {
                auto spot = std::make_shared<lumo::AnimationSpot>();
                spot->set_image(altar_strip.get());
                spot->set_play_time(1.0f);
                spot->set_loop(path.find("/action") == std::string::npos);
                return spot;
            });
        altar.load_level(); // the shop's data is new
        EXPECT_TRUE(altar.raise_level());
        return altar;
    }

    Game* game = nullptr;
    Farm* farm = nullptr;
    std::unique_ptr<GameScreen> screen;
    std::shared_ptr<Zest::MemoryImage> altar_strip;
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
    // Ends the day by hand. The screen notices it in the next step, which makes the continue
    // screen and marks the day's end as handled.
    farm->finish_day_time();
    step();
    EXPECT_TRUE(screen->day_over_handled());
    ASSERT_NE(screen->continue_day_screen(), nullptr);
    // The address is kept and compared again after more steps: if a later step made a second
    // screen, the two would differ, and a second report would show in the counter.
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

// What the day's end quests ask the box to tell ("day_end_note") stands under the day, on a line
// of its own; a mark is a story flag and no note, whatever its name.
TEST_F(GameScreenTest, TheDaysEndBoxTellsTheNoteTheDaysEndQuestsLeave)
{
    lumo::skin()->set_text("root/quests/location_1/day_end/@storm", L"A storm broke the fence.");
    // No command asks for this text. It is there so that a box which took the mark day_end_wet for
    // a note would have something to print, and the check on "It rained" would catch it.
    lumo::skin()->set_text("root/quests/location_1/day_end/@wet", L"It rained.");
    lumo::quests::QuestSet& quests = game->town("location_1")->quests();
    auto quest = std::make_shared<lumo::quests::Quest>(&quests, "weather");
    // The quest is put together by hand: it joins the set's active group, and its enabled action
    // of type on_end_day carries two commands, one that leaves a note and one that sets a mark.
    quest->set_group_id(Zest::StringToWString(quests.active_group()));
    auto storm = std::make_shared<lumo::quests::QuestAction>(quest.get(), "storm");
    storm->set_type("on_end_day");
    storm->set_enabled(true);
    using lumo::quests::QuestCommand;
    storm->add_action(QuestCommand("day_end_note", {{"text", "root/quests/location_1/day_end/@storm"}}));
    storm->add_action(QuestCommand("set_mark", {{"mark", "day_end_wet"}}));
    quest->add_action(storm);
    quests.add(quest);

    farm->finish_day_time();
    step();
    ASSERT_NE(screen->continue_day_screen(), nullptr);
    const std::wstring said = screen->continue_day_screen()->day_text();
    // The search begins with the newline, so a note glued to the end of the day's own line would
    // not be found.
    EXPECT_NE(said.find(L"\nA storm broke the fence."), std::wstring::npos) << Zest::WStringToString(said);
    EXPECT_EQ(said.find(L"It rained"), std::wstring::npos) << "a mark told as a note";
    EXPECT_TRUE(game->has_mark("day_end_wet")) << "the box took a story flag away";
}

TEST_F(GameScreenTest, SpacePausesTheDayUntilSpaceAgain)
{
    key(32);
    step();
    ASSERT_NE(screen->pause_screen(), nullptr);
    settle();
    // The cast gives null for another kind of screen. pause_screen() was asserted not null, so
    // equal pointers mean that the pause itself is on top.
    EXPECT_EQ(dynamic_cast<PauseScreen*>(screens().top_screen()), screen->pause_screen());
    const float paused = farm->time_left();
    settle();
    // Exact equality is right for these floats: a day that waits subtracts nothing, so no rounding
    // comes in.
    EXPECT_EQ(farm->time_left(), paused);

    key(32);
    settle();
    EXPECT_FALSE(app.pause_requested());
    EXPECT_EQ(screen->pause_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), screen.get());
    EXPECT_LT(farm->time_left(), paused);
}

TEST_F(GameScreenTest, F1InAWindowPausesTheDayAndWritesNoFilesWithoutTheDeveloperSetting)
{
    // The case is about a window, so the window mode is asserted before the key is sent. Code 112
    // is F1.
    ASSERT_TRUE(app.windowIsWindowed);
    key(112);
    settle();
    ASSERT_NE(screen->pause_screen(), nullptr);
    EXPECT_EQ(dynamic_cast<PauseScreen*>(screens().top_screen()), screen->pause_screen());
    // The pause is on top by now, so the key has been handled, and the missing file shows that
    // nothing was saved along with it.
    EXPECT_FALSE(std::filesystem::exists(GameScreen::debug_save_path()));
}

TEST_F(GameScreenTest, TheRidgeEditorShowsTheLocationsRidgesOnlyWhileTheDayIsOnTop)
{
    // The ridge belongs to location_1 and is not touched between the checks: the answer of
    // is_shown() has to follow the screen on top and the game's location.
    RidgeRectangleHolder ridge("root/locations/location_1/farm/ridges/at_start/ridge_1", {0, 0}, {0, 0},
                               "location_1");
    EXPECT_TRUE(ridge.is_shown());
    key(32);
    settle();
    ASSERT_NE(screen->pause_screen(), nullptr);
    EXPECT_FALSE(ridge.is_shown()) << "the pause covers the day";
    key(32);
    settle();
    EXPECT_TRUE(ridge.is_shown());
    // The day is back on top at this point, so the change of location alone makes the difference.
    game->set_location("location_2");
    EXPECT_FALSE(ridge.is_shown()) << "another location's ridges";
}

TEST_F(GameScreenTest, TheNoWaterSignStandsWhileThePlayerHasNoWater)
{
    // The Water passed in is a fresh object that lives until the end of this statement, so the
    // player's water has to be matched by kind and not by address. The sign follows the stock at
    // the next step, in both directions.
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
    // rfind from position 0 can match only at the very start, so a result of 0 means that the path
    // begins with the user's data folder.
    EXPECT_EQ(GameScreen::debug_save_path().rfind(data, 0), 0u) << GameScreen::debug_save_path();
    EXPECT_EQ(GameScreen::debug_screenshot_path().rfind(data, 0), 0u);
}

TEST_F(GameScreenTest, EscapeAndThePanelsMenuButtonOpenTheGameMenuWhileTheFarmStandsStill)
{
    // Both ways run on the same screen, one after the other, so the second pass also depends on
    // the first menu having closed and let the day go on.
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
        // Read once the menu is on top, so that the steps that brought it up are not part of the
        // comparison.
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
    // The medal is looked up before it is gained, so the check for level + 1 reads the same object
    // that the screen has to raise.
    const std::shared_ptr<Medal> medal = find_medal(session->user()->medals(), medal_keys().front());
    ASSERT_NE(medal, nullptr);
    const unsigned level = medal->level();
    // An unknown name does not cost the day its step: no screen opens, the queue is emptied and
    // the time still runs. The known name pushed later ends its step before the day moves, so
    // there the time is expected to be equal.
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
    // Asserted because a hint that was not queued would open nothing. The step that takes it
    // leaves time_left exactly as it was, and the user's tutorial then counts as shown.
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
    // Sends just the event, with null as its first argument and no gathering on the farm, so the
    // experience can come only from a listener.
    game->events().product_gathered(nullptr, product.get());
    EXPECT_EQ(game->experience(), before + product->exp());
}

// The farm steps the power-up's state, the field view its frame and hit mask; the pointer and
// the click go through the field view to the farm.
TEST_F(GameScreenTest, ABoughtPowerUpWakesAndTakesTheCursorAndTheClickOnItsOpaquePixelsOnly)
{
    PowerUpBase& altar = buy_altar();
    step();
    ASSERT_EQ(altar.state(), "active");

    // The frame covers 400..419 x 290..319; its first column is clear.
    const struct
    {
        // (405, 295) and (419, 319) are opaque, the latter being the frame's last pixel. (400,
        // 295) lies in the clear column, and (420, 295) and (410, 320) are one pixel outside, to
        // the right and below. Cursor 2 is expected over the opaque points and 1 over the others.
        int x, y;
        int cursor;
    } points[] = {{405, 295, 2}, {400, 295, 1}, {419, 319, 2}, {420, 295, 1}, {410, 320, 1}};
    for (const auto& at : points)
    {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        move(at.x, at.y);
        EXPECT_EQ(app.cursor_manager().cursor(), at.cursor);
    }

    // The miss comes first, while the altar is active and could still take a click, so its
    // unchanged state means something. The hit that follows changes the state at once, without a
    // step.
    click(400, 295); // its clear column
    step();
    EXPECT_EQ(altar.state(), "active");
    click(410, 300);
    EXPECT_EQ(altar.state(), "action");
    // A move of one pixel has the cursor chosen again after the click. The point is still opaque,
    // so it is the altar's state that keeps the cursor at 1.
    move(410, 301);
    EXPECT_EQ(app.cursor_manager().cursor(), 1) << "acting, it takes no click";
}

// A prize flies from the field to the panel, its particles added to what lies under them: over
// the panel they are drawn once, on top of it, and beside it once by the field.
TEST_F(GameScreenTest, AnEffectFlyingToThePanelIsDrawnOnceOverItAndBesideIt)
{
    // The panel covers 200 x 200 at the top left, as the game's skin has it.
    screens().pop_all_screens();
    // The fixture's screen was built before these dimensions were in the skin, so it is taken down
    // in the order that the destructor uses and built again after they are put.
    step();
    screen.reset();
    put("root/game_screen", "dimensions", "800; 600");
    put("root/game_screen/item_stat", "dimensions", "200; 200");
    screen = std::make_unique<GameScreen>(*session);
    screens().push_screen(screen.get());
    settle();
    ASSERT_NE(farm->stat_panel(), nullptr);
    ASSERT_EQ(farm->stat_panel()->dimensions().width(), 200);

    // Endless particles that stand where they are born, in a fifth of the picture's light.
    std::string bytes(128, '\0');
    // Writes the bits of a float at the given offset, low byte first by shifting, so the bytes do
    // not depend on the machine's own order.
    const auto f32 = [&bytes](std::size_t at, float value)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
    };
    bytes[4] = 100; // emission
    f32(8, -1);     // endless
    f32(12, 10);    // particle life
    f32(16, 10);
    f32(64, 1); // size
    f32(68, 1);
    // Fills two blocks of four floats, from 88 and from 104: the first three channels get 0.2 and
    // the last gets 1. The last float ends at byte 119, inside the 128.
    for (std::size_t channel = 0; channel < 4; ++channel)
    {
        f32(88 + 4 * channel, channel < 3 ? 0.2f : 1.0f);
        f32(104 + 4 * channel, channel < 3 ? 0.2f : 1.0f);
    }
    // True only when the folder was not there before, so the test removes it later only if it made
    // it. The process id in the file's name keeps tests that run at the same time off each other's
    // file.
    const bool made_data = std::filesystem::create_directory("data");
    const std::string psi = "data/screen_effect_" + std::to_string(getpid()) + ".psi";
    std::ofstream(psi, std::ios::binary) << bytes;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"time", "5"}, {"interpolator_k", "0"}, {"part_path", ""}})
        lumo::test::SkinWorld::put(*common, "root/effects/prizes", key, value);
    // Cuts off the five characters of "data/" and leaves the name inside that folder.
    lumo::test::SkinWorld::put(*common, "root/effects/prizes/particles", "psi", psi.substr(5));

    {
        // The effects fly on a 3D display only.
        Zest::DDInterface display(&app);
        // Set by hand on a display that lives just for this block: it has to be 3D at the moment
        // the effect is spawned.
        display.mIs3D = true;
        // Its particle is the 100 x 30 grey picture, across the panel's right edge.
        farm->spawn_prize_effect({190.0f, 150.0f}, "button");
    }
    // The effect has been spawned by now and has to get through the steps below without its file.
    std::filesystem::remove(psi);
    if (made_data)
        std::filesystem::remove("data");
    ASSERT_EQ(farm->effects().size(), 1u);
    for (int i = 0; i < 3; ++i)
        step();

    // Two pictures of the same moment, both on cleared images: the whole widget tree as the window
    // shows it, and the effect drawn once by itself as the measure.
    Zest::MemoryImage window;
    window.Create(800, 600);
    window.ClearBits();
    Zest::Graphics drawn(&window);
    app.screen_system().widget_root().DrawWidgetsTo(&drawn);
    Zest::MemoryImage alone;
    alone.Create(800, 600);
    alone.ClearBits();
    Zest::Graphics once(&alone);
    farm->effects().front()->draw(&once);

    int lit = 0;
    int off = 0;
    // The box covers x 100 to 299, so it takes in both sides of the panel's right edge at 200.
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
        {
            // Alpha is masked off. The particles add their light, so over black a pixel worth 20
            // would show 40 if both the field and the panel drew it, and 0 if neither did; either
            // way it counts as off. Pixels that the effect leaves dark are not compared.
            const uint32_t expected = alone.GetBits()[y * 800 + x] & 0xFFFFFFu;
            lit += expected != 0;
            off += expected != 0 && (window.GetBits()[y * 800 + x] & 0xFFFFFFu) != expected;
        }
    EXPECT_GT(lit, 1000) << "the particles stand in the box";
    EXPECT_EQ(off, 0) << "pixels of the effect drawn otherwise than once";
}

// One skill with a single level, so one raise completes it and leaves nothing to choose.
const char* const game_screen_skills_xml = R"(<character>
  <skills><farmer><level><hungry k="0.1"/></level></farmer></skills>
</character>)";

// A waiting point opens the level-up over the field and holds the day until it is spent; with
// nothing left to raise, the point goes unused and the day runs on.
TEST_F(GameScreenTest, AWaitingSkillPointOpensTheLevelUpUnlessNoSkillCanRise)
{
    const auto skills_xml = gametest::document(game_screen_skills_xml);
    put("root/level_up/progresses/farmer/progress", "image", "exp_bar");
    skills_document()->set_attribute("exp_levels/level", "l", L"10");
    game->set_difficult(game->difficult());
    for (const bool can_rise : {true, false})
    {
        SCOPED_TRACE(can_rise ? "a skill can rise" : "every skill complete");
        // Fresh skills for each pass, as the first ends with the farmer at level 1. The second
        // pass then raises the skill itself to reach the case where nothing can rise.
        game->skills() = Skills(*skills_xml);
        if (!can_rise)
        {
            std::map<std::string, SkillInfo> infos;
            game->skills().skill_infos(infos);
            game->skills().raise(infos.at("farmer"));
        }
        game->add_experience(20);
        // Read after the gain and before the step: the second pass expects exactly one point less,
        // however many the 20 experience gave.
        const int points = game->skill_points();
        ASSERT_GT(points, 0);
        const float before = farm->time_left();
        step();
        if (!can_rise)
        {
            EXPECT_EQ(screen->level_up_screen(), nullptr);
            EXPECT_EQ(game->skill_points(), points - 1) << "one point a step";
            EXPECT_LT(farm->time_left(), before) << "the step went on";
            continue;
        }
        ASSERT_NE(screen->level_up_screen(), nullptr);
        EXPECT_EQ(farm->time_left(), before) << "the level-up holds the day";
        settle();
        ASSERT_EQ(screens().top_screen(), screen->level_up_screen());
        EXPECT_EQ(farm->time_left(), before);
        // Nothing is picked before the confirm: farmer is the one skill there is, and it has to
        // come out at level 1 with the point spent.
        screen->level_up_screen()->panel().confirm();
        settle();
        EXPECT_EQ(game->skills().level("farmer"), 1);
        EXPECT_EQ(game->skill_points(), 0);
        EXPECT_EQ(screen->level_up_screen(), nullptr);
        EXPECT_EQ(screens().top_screen(), screen.get());
        EXPECT_LT(farm->time_left(), before);
    }
}

TEST_F(GameScreenTest, ThePanelsViewButtonShowsTheSkillsWhileTheDayWaits)
{
    // The view opened from the panel is not kept by the game screen as its level-up, so it is
    // found by casting the top screen. Being view only, it has no point to spend, yet the day has
    // to wait under it just the same.
    screen->stat_panel().open_level_up();
    settle();
    auto* view = dynamic_cast<LevelUpScreen*>(screens().top_screen());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->panel().is_view_only());
    EXPECT_EQ(screen->level_up_screen(), nullptr) << "not the screen's own level-up";
    const float held = farm->time_left();
    settle();
    EXPECT_EQ(farm->time_left(), held);
    key(27);
    settle();
    EXPECT_EQ(screens().top_screen(), screen.get());
    EXPECT_LT(farm->time_left(), held);
}

} // namespace
} // namespace tavok::sunvale
