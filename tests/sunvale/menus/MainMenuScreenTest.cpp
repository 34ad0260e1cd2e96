/*
 * Plays the main menu as a player would, with clicks at places fixed by the fixture's skin or by
 * calling its handlers directly, and checks the screen stack, the session and the files written.
 * Profiles are made before the menu, since its first step decides by the current user whether to
 * ask for a name. Pushes and pops wait for a step, so step() or settle() stands between an action
 * and most checks of the top screen.
 */
#include "sunvale/menus/MainMenuScreen.h"

#include "MenuFixture.h"
#include "lumo/buttons/StringButton.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/ComicsScreen.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/menus/NewOrContinueGameScreen.h"
#include "sunvale/menus/OptionsScreen.h"
#include "sunvale/menus/SelectDifficultScreen.h"
#include "sunvale/menus/SelectUserScreen.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/scores/ScoreTable.h"
#include "sunvale/scores/ScoreTables.h"
#include "sunvale/session/GameSession.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

class MainMenu : public MenuFixture
{
protected:
    std::vector<std::string>& opened()
    {
        // The application was built with the fake opener, which records addresses instead of
        // opening them. The list is live and grows over the whole test.
        return static_cast<platform::FakeUrlOpener&>(*app.services.urls).opened;
    }
};

TEST_F(MainMenu, WithoutAProfileItAsksForOneAtOnceAndHidesTheChangeButton)
{
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    step();
    ASSERT_NE(menu.select_user_screen(), nullptr);
    EXPECT_TRUE(menu.select_user_screen()->is_modal());
    // The name entry lies over the user selection, so the selection itself is not on top.
    EXPECT_EQ(screens().top_screen(), menu.select_user_screen()->sub_screen())
        << "no profile yet: a name first";
    EXPECT_FALSE(menu.change_user_button().is_visible());
    EXPECT_EQ(menu.welcome_text(), L"");
}

TEST_F(MainMenu, WithAProfileTheChangeButtonGreetsIt)
{
    make_profiles({"Ann"});
    session->start(session->users().load_user("Ann"));
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    step();
    EXPECT_EQ(screens().top_screen(), &menu);
    EXPECT_EQ(menu.select_user_screen(), nullptr);
    EXPECT_TRUE(menu.change_user_button().is_visible());
    EXPECT_EQ(menu.change_user_button().text(), L"Not Ann?");
    EXPECT_EQ(menu.welcome_text(), L"Hi Ann!") << "the greeting is a text beside the link";
}

TEST_F(MainMenu, TheGreetingShowsTheNameAsTyped)
{
    // The backslashes are doubled for C++ only: the name holds a plain backslash before n and t,
    // and a literal &quot;, all of which must come through unchanged.
    make_profiles({"A\\nn &quot;\\t"});
    session->start(session->users().load_user("A\\nn &quot;\\t"));
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    step();
    EXPECT_EQ(menu.change_user_button().text(), L"Not A\\nn &quot;\\t?")
        << "no escape of the name is replaced";
    EXPECT_EQ(menu.welcome_text(), L"Hi A\\nn &quot;\\t!");
}

TEST_F(MainMenu, ChangingTheUserSavesAndDropsTheProfileThenAsksWithoutChoosingAlone)
{
    make_profiles({"Ann"});
    session->start(session->users().load_user("Ann"));
    // Changes the user in memory only, so finding the mark in the freshly loaded profile below
    // proves that on_change_user wrote it before dropping the user.
    session->user()->mark_tutorial_shown("first_no_water");
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    step();
    menu.on_change_user();
    EXPECT_FALSE(session->has_user());
    EXPECT_TRUE(session->users().load_user("Ann")->tutorial_shown("first_no_water")) << "saved first";
    step();
    // Ann still exists, so the selection itself is on top, not the name entry that an empty
    // profile list brings up.
    EXPECT_EQ(screens().top_screen(), menu.select_user_screen());
}

TEST_F(MainMenu, ExitAloneInTheStackEndsTheProgramAtTheEndOfTheStep)
{
    make_profiles({"Ann"});
    session->start(session->users().load_user("Ann"));
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    step();
    // The exit button starts at 300,220 and its picture is 100 x 30, so this point lies inside it.
    click(310, 230);
    EXPECT_FALSE(app.screen_system_ready()) << "the pop waits for the next step";
    step();
    EXPECT_TRUE(app.screen_system_ready());
}

// Play without a saved game starts one and writes its autosave; a game left through the in-game
// menu is closed when the menu comes back, and a slot the load screen chose loads on the menu's
// next step. The menu is the screen the load screen returns to while it lives.
TEST_F(MainMenu, PlayStartsAGameAndTheMenuClosesALeftGameAndLoadsAChosenSlot)
{
    // The fixture's new_game() sets this before it starts a game; here the menu starts the game,
    // so the test sets it.
    items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
    make_profiles({"Ann"});
    session->start(session->users().load_user("Ann"));
    {
        // Lives in a block of its own, so that the menu is destroyed before the last
        // return_to_screen() below.
        MainMenuScreen menu(*session, "");
        screens().push_screen(&menu);
        step();
        menu.on_adventure();
        ASSERT_NE(session->game(), nullptr);
        settle();
        ASSERT_NE(dynamic_cast<SelectDifficultScreen*>(screens().top_screen()), nullptr) << "a new game asks";
        // The game exists already, but nothing is saved before the difficulty is chosen.
        EXPECT_FALSE(session->saved_games()->autosave_exists("adventure"));
        // The 400 x 200 dialog is centred in 800 x 600, so it starts at 200,200. The button at
        // 250,150 in it is at 450,350 on the screen.
        click(460, 360); // Hard
        settle();
        // A new game opens on the global map, under the intro comic.
        ASSERT_NE(dynamic_cast<ComicsScreen*>(screens().top_screen()), nullptr) << "the intro over the map";
        EXPECT_FALSE(session->game()->location_state().on_farm);
        EXPECT_EQ(session->game()->difficult(), hardcore);
        EXPECT_TRUE(session->saved_games()->autosave_exists("adventure"));

        // Set before the pop: when the comic goes, the screens below see the flag and close too,
        // down to the menu.
        session->set_quit_to_menu(true); // the game menu's exit
        screens().pop_screen();
        settle();
        EXPECT_EQ(screens().top_screen(), &menu) << "the map closes in turn";
        // A flag left standing would close the next game as well.
        EXPECT_FALSE(session->quit_to_menu());
        EXPECT_EQ(session->game(), nullptr) << "and the menu closed the game";

        session->set_pending_load_slot(0);
        step();
        // -1 stands for no slot waiting; the menu takes the request once.
        EXPECT_EQ(session->pending_load_slot(), -1);
        ASSERT_NE(session->game(), nullptr);
        settle();
        // The choice made earlier shows that a save was loaded and not a fresh game begun.
        EXPECT_EQ(session->game()->difficult(), hardcore) << "the saved game goes on";
        EXPECT_NE(screens().top_screen(), &menu);
        session->set_quit_to_menu(true);
        screens().pop_screen();
        settle();
        ASSERT_EQ(screens().top_screen(), &menu);
        screens().pop_screen();
        step();
        // With the menu off the stack, this brings the same object back, which shows that the menu
        // had registered itself as the return screen.
        session->return_to_screen();
        step();
        EXPECT_EQ(screens().top_screen(), &menu);
        screens().pop_screen();
        step();
    }
    // A pointer left behind by the destroyed menu would be pushed here; the empty stack shows that
    // it withdrew.
    session->return_to_screen();
    step();
    EXPECT_TRUE(screens().is_empty()) << "a destroyed menu is no return screen";
}

// With an autosave, Play asks new or continue; a confirmed new game asks the difficulty, whose
// choice writes the player's score table and the new game's first autosave.
TEST_F(MainMenu, PlayWithASavedGameAsksThenANewGameTakesItsDifficulty)
{
    start_player("Ann");
    // Moves the saved game off day 0, so that day 0 further down can only mean a new game.
    new_game()->next_day();
    ASSERT_TRUE(session->saved_games()->save_autosave());
    // The menu is to find the autosave on disk and no game running.
    session->saved_games()->close();
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    settle();

    menu.on_adventure();
    settle();
    ASSERT_NE(dynamic_cast<NewOrContinueGameScreen*>(screens().top_screen()), nullptr);
    // The centred dialog starts at 200,200 and its button at 50,100, so the button's corner is at
    // 250,300.
    click(260, 310); // New
    settle();
    key(platform::msg::VK_RETURN); // Yes
    settle();
    ASSERT_NE(dynamic_cast<SelectDifficultScreen*>(screens().top_screen()), nullptr);
    ASSERT_NE(session->game(), nullptr);
    EXPECT_EQ(session->game()->day(), 0) << "a new game";
    click(260, 360); // Easy
    settle();
    ASSERT_NE(dynamic_cast<ComicsScreen*>(screens().top_screen()), nullptr)
        << "the new game's intro over the map";
    session->set_quit_to_menu(true); // as the game menu's exit does
    // Escape closes the comic, and the flag set above closes the map under it.
    key(27);
    settle();
    EXPECT_EQ(screens().top_screen(), &menu);
    EXPECT_TRUE(std::filesystem::exists(score_table("adventure_casual").file_path()));
    // Read back from the file: a new game starts on the map, so on_farm tells it from a save made
    // on the farm.
    ASSERT_TRUE(session->saved_games()->load_autosave("adventure"));
    EXPECT_FALSE(session->game()->location_state().on_farm) << "the new game replaced the autosave";
    screens().pop_screen();
    step();
}

TEST_F(MainMenu, OptionsOpenAsADialogOverTheMenu)
{
    start_player("Ann");
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    settle();
    menu.on_options();
    settle();
    ASSERT_NE(menu.options_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), menu.options_screen());
    key(platform::msg::VK_ESCAPE);
    settle();
    EXPECT_EQ(screens().top_screen(), &menu);
    // Closing the dialog also releases it, so the menu holds no pointer to a closed screen.
    EXPECT_EQ(menu.options_screen(), nullptr);
    screens().pop_screen();
    step();
}

TEST_F(MainMenu, PublisherLinksOpenOnlyWebAddressesFromTheData)
{
    MainMenuScreen forum(*session, "vurozozida");
    forum.on_game_forum();
    forum.on_finch_button(); // its address in the data is a local file
    // One list proves both halves: the https address was opened and the file address was not.
    EXPECT_EQ(opened(), std::vector<std::string>{"https://forum.example.org/sunvale"});

    MainMenuScreen site(*session, "larkhollow");
    site.on_publisher_button(); // no "website.url" here
    // Still the one entry from the first menu: without an address the button does nothing.
    EXPECT_EQ(opened().size(), 1u);
}

// The menu's moving farm cut short: the player is told which file is damaged, and the menu shows
// its still picture instead of a black screen.
TEST_F(MainMenu, ACutMovingFarmIsToldAndTheStillPictureShown)
{
    const std::string scene = std::string(SUNVALE_BINARY_DIR) + "/data/main_menu/farm.a3d";
    ASSERT_TRUE(std::filesystem::exists(scene)) << "build game_data first";
    const std::string whole = tavok::test::read_file(scene);
    const std::string cut = dir.path("farm.a3d");
    // Points the menu at the cut copy. The path goes without its extension, while the file written
    // below is farm.a3d.
    lumo::test::SkinWorld::put(*common, "root/main_menu/backgroundA3D-image", "path", dir.path("farm"));
    const std::shared_ptr<Zest::MemoryImage> still = load_picture_sized(800, 600);
    ImageShelf::add(resources(), "root/main_menu/background", shelf, still);
    // Nothing at all, a few bytes, half the file, and all but the last byte.
    for (const size_t kept : {size_t(0), size_t(6), whole.size() / 2, whole.size() - 1})
    {
        SCOPED_TRACE(kept);
        tavok::test::write_file(cut, whole.substr(0, kept));
        // Emptied each round, so that the count of one below belongs to this menu alone.
        boxes.shown.clear();
        MainMenuScreen menu(*session, "");
        EXPECT_EQ(menu.control().background(), still.get());
        ASSERT_EQ(boxes.shown.size(), 1u);
        const std::string& text = boxes.shown[0].text;
        EXPECT_NE(text.find(cut), std::string::npos) << text;
        // Searches on from one character past the first match, so a second mention of the path
        // would be found.
        EXPECT_EQ(text.find(cut, text.find(cut) + 1), std::string::npos) << "named once: " << text;
    }
}

} // namespace
} // namespace tavok::sunvale::menu_test
