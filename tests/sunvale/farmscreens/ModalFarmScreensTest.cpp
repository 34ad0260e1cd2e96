/*
 * Pushes the farm's pause and day-end screens over a plain screen, answers them with keys, clicks
 * or a button, and looks at what is left on the stack and in the game. Input only takes effect as
 * the app steps, so the tests step or settle between an action and its checks. The tests own the
 * screens and hand the screen system raw pointers.
 */
#include "ScreenFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/PauseScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/LocationState.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

// A stand-in for the game screen, with the farm's modal screens pushed over it.
class ModalScreens : public ScreenFixture
{
protected:
    // Both screens use the same skin node, so only their addresses tell them apart in the checks
    // of the top screen.
    ModalScreens() : menu(app.screen_system(), "root/below"), below(app.screen_system(), "root/below")
    {
        // menu lies at the very bottom: when the day end closes itself and the screen below it,
        // menu is what must come to the top.
        screens().push_screen(&menu);
        screens().push_screen(&below);
        step();
    }

    void pause()
    {
        // The flag is raised by hand so that the tests can see the pause screen clear it, or leave
        // it alone.
        app.set_pause_requested(true);
        paused = std::make_unique<PauseScreen>(app);
        screens().push_modal_screen(paused.get());
        settle();
    }

    lumo::BasicScreen menu;
    lumo::BasicScreen below;
    std::unique_ptr<PauseScreen> paused;
};

TEST_F(ModalScreens, ThePauseShowsItsLineCentredOnItsPlace)
{
    pause();
    EXPECT_EQ(paused->text().text(), L"Paused");
    // The skin gives the centre, (400, 300), and the text reports its top-left corner: 400 - 300 /
    // 2 = 250 and 300 - 40 / 2 = 280.
    EXPECT_EQ(paused->text().position(), math::Point2<int>(250, 280));
    EXPECT_EQ(paused->text().dimensions(), math::Dimensions2<int>(300, 40));
    EXPECT_NE(paused->show_effect(), nullptr);
}

TEST_F(ModalScreens, ALeftReleaseOrSpaceEndsThePauseAndOtherInputDoesNot)
{
    struct Case
    {
        const char* what;
        // A key of 0 marks a mouse case; only then does the right flag choose the button.
        int key;
        bool right;
        bool ends;
    };
    const Case cases[] = {
        {"left click", 0, false, true},      {"space", 32, false, true},
        {"right click", 0, true, false},     {"Enter", VK_RETURN, false, false},
        {"Escape", VK_ESCAPE, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pause();
        if (c.key)
            key(c.key);
        else if (c.right)
            right_click(400, 300);
        else
            click(400, 300);
        step();
        EXPECT_EQ(app.pause_requested(), !c.ends);
        // The cast gives both branches of the conditional one pointer type.
        EXPECT_EQ(screens().top_screen(), c.ends ? static_cast<screens::Screen*>(&below) : paused.get());
        // After input that does not end it, the pause is still on the stack, so it is popped
        // before the reset below destroys it. The next case then starts with the game screen on
        // top again.
        if (!c.ends)
        {
            screens().pop_screen();
            step();
        }
        paused.reset();
    }
}

TEST_F(ModalScreens, EachWayOutOfTheDayEndLeavesTheFarmAndClosesTheGameScreen)
{
    Game* game = start_game();
    ASSERT_NE(game, nullptr);
    for (const char* way : {"button", "Enter", "Escape"})
    {
        SCOPED_TRACE(way);
        // The round before closed this screen together with the day end, so later rounds have to
        // put it back over menu.
        screens().push_screen(&below);
        step();
        game->enter_farm();
        ASSERT_TRUE(game->location_state().on_farm);
        {
            ContinueDayScreen day_end(*session);
            EXPECT_EQ(day_end.day_text(), L"Day 1 is over.") << "a farm entered before any day began";
            screens().push_modal_screen(&day_end);
            settle();
            EXPECT_TRUE(game->location_state().on_farm) << "nothing happens before the player answers";
            if (std::string(way) == "button")
                day_end.cancel_button().set_selected(true);
            else
                key(std::string(way) == "Enter" ? VK_RETURN : VK_ESCAPE);
            // One step is enough to leave the farm, while the stack is only checked after a
            // second. The third step would show a pop too many, which would take menu away as
            // well.
            step();
            EXPECT_FALSE(game->location_state().on_farm);
            step();
            EXPECT_EQ(screens().top_screen(), &menu) << "the day end and the game screen are gone";
            step();
            EXPECT_EQ(screens().top_screen(), &menu) << "popped twice, not more";
        }
    }
}

// The game counts a day as it begins, as the map sends the player to the farm: the day end names
// the day just played, the number the hud showed during it.
TEST_F(ModalScreens, TheDayEndNamesTheDayJustPlayed)
{
    Game* game = start_game();
    ASSERT_NE(game, nullptr);
    game->enter_farm();
    for (const wchar_t* expected : {L"Day 1 is over.", L"Day 2 is over."})
    {
        // The day is counted before the screen is built: the first pass raises the count to 1 and
        // expects "Day 1", the second raises it to 2.
        game->next_day();
        ContinueDayScreen day_end(*session);
        EXPECT_EQ(day_end.day_text(), expected);
    }
}

TEST_F(ModalScreens, ClosingTheGameUnderTheDayEndLeavesTheFarmButNotOnceTheScreenIsGone)
{
    Game* game = start_game();
    ASSERT_NE(game, nullptr);
    {
        ContinueDayScreen day_end(*session);
        screens().push_modal_screen(&day_end);
        settle();
        game->enter_farm();
        // The shutdown hook reaches the callback of the living day end, which leaves the farm
        // without an answer from the player.
        app.ShutdownHook();
        EXPECT_FALSE(game->location_state().on_farm);
        screens().pop_screen();
        step();
    }
    // The hook above cleared the flag, so the farm is entered again. Otherwise the last check
    // could not tell a removed callback from one that still runs.
    game->enter_farm();
    app.ShutdownHook();
    EXPECT_TRUE(game->location_state().on_farm) << "the screen took its callback away";
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
