/*
 * Opens the difficulty dialog above a plain screen, feeds it clicks and keys, and checks what a
 * choice leaves in the game, in the player's hint marks and on the screen stack. The fixture
 * starts a player and a new game first, since the dialog writes its choice into that running game.
 * Each open() builds a new dialog, so the tutorial box can be compared before and after a change
 * to the player or the properties.
 */
#include "sunvale/menus/SelectDifficultScreen.h"

#include "MenuFixture.h"
#include "lumo/buttons/ImageCheckButton.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/game/TutorialHints.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

// The dialog lies centred at (200, 200): casual at (250, 350), hardcore at (450, 350).
constexpr int casual_x = 260, hardcore_x = 460, buttons_y = 360;

class DifficultyScreen : public MenuFixture
{
protected:
    DifficultyScreen() : below(app.screen_system(), "root/main_menu")
    {
        start_player("Ann");
        new_game();
        screens().push_screen(&below);
        step();
    }
    void open()
    {
        screen = std::make_unique<SelectDifficultScreen>(*session);
        screen->set_done_callback([this] { ++done; });
        screens().push_modal_screen(screen.get());
        settle();
    }

    // Declared before the dialog, so it is destroyed after it. A closed dialog must leave this
    // screen on top.
    lumo::BasicScreen below;
    std::unique_ptr<SelectDifficultScreen> screen;
    int done = 0;
};

TEST_F(DifficultyScreen, TheTutorialBoxIsCheckedForAModeNeverPlayed)
{
    open();
    EXPECT_TRUE(screen->tutorial_box().is_checked());
    session->user()->add_played_mode("adventure");
    open();
    EXPECT_FALSE(screen->tutorial_box().is_checked());
}

TEST_F(DifficultyScreen, TheChoiceGoesIntoTheGameThenTheScreenClosesAndCallsBack)
{
    const struct
    {
        bool box;
        int x;
        Difficult expected;
    } cases[] = {{true, hardcore_x, hardcore}, {false, casual_x, casual}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.box);
        done = 0;
        // Marked again on each pass: the checked box of the first case has cleared the mark, and
        // the second case needs it set to show that an unchecked box leaves it alone.
        session->user()->mark_tutorial_shown("first_pest");
        open();
        screen->tutorial_box().set_checked(c.box);
        click(c.x, buttons_y);
        click(c.x, buttons_y);
        EXPECT_EQ(done, 1) << "a second click before the pop chooses nothing";
        EXPECT_EQ(session->game()->difficult(), c.expected);
        EXPECT_EQ(session->game()->hints().enabled(), c.box);
        EXPECT_EQ(session->user()->tutorial_shown("first_pest"), !c.box)
            << "a checked box shows every hint again";
        settle();
        EXPECT_EQ(screens().top_screen(), &below);
    }
}

TEST_F(DifficultyScreen, EscapeAndEnterLeaveItOpenAndNoCallbackIsNeeded)
{
    // Built by hand rather than through open(), so no done callback is set and the choice at the
    // end has to work without one.
    screen = std::make_unique<SelectDifficultScreen>(*session);
    screens().push_modal_screen(screen.get());
    settle();
    key(VK_ESCAPE);
    key(VK_RETURN);
    settle();
    EXPECT_EQ(screens().top_screen(), screen.get());
    click(hardcore_x, buttons_y);
    settle();
    EXPECT_EQ(session->game()->difficult(), hardcore);
    EXPECT_EQ(screens().top_screen(), &below);
}

TEST_F(DifficultyScreen, TheBoxFollowsItsPropertiesAndSitsAtTheOriginWithoutThem)
{
    open();
    EXPECT_EQ(screen->tutorial_box().position(), math::Point2<int>(0, 0));
    EXPECT_EQ(screen->tutorial_box().dimensions(), math::Dimensions2<int>(0, 0));
    put("root/screens/select_difficult_screen", "enable_tutorial_pos", "30; 40");
    put("root/screens/select_difficult_screen", "enable_tutorial_dim", "28; 28");
    open();
    EXPECT_EQ(screen->tutorial_box().position(), math::Point2<int>(30, 40));
    EXPECT_EQ(screen->tutorial_box().dimensions(), math::Dimensions2<int>(28, 28));
}

} // namespace
} // namespace tavok::sunvale::menu_test
